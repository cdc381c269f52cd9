#pragma once
// The receiving side of the fax service.
//
//   const plat::fax::Outcome o = Start_Fax_Receive();
//   if (!o.ok()) ... tell the user (o.failure: NoDevice when no device answers)
#include "platform/fax/fax.h"

// Puts the service's first fax device into answering mode and answers the
// call that rings on it now; the service keeps what it receives. A failure of
// the answering mode alone is logged: the call is answered all the same.
plat::fax::Outcome Start_Fax_Receive();
