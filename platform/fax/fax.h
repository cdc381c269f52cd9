#pragma once
// The fax service of this computer, as the program asks for it.
//
//   if (plat::fax::isFaxServiceInstalled()) plat::forms::showByName("frm_Fax");
//   else  ... tell the user that no fax service is installed
//
// Windows reach the service through plat::fax::current(). Until a backend is
// configured the service in use answers that no fax service is installed.
// Tests install a FakeFaxService (fake_fax.h).
namespace plat::fax {

class FaxService {
public:
    virtual ~FaxService() = default;
    // Whether faxes can be sent and received here. May throw when the service
    // cannot be asked; isFaxServiceInstalled() counts that as "not installed".
    virtual bool isInstalled() = 0;
};

// The service in use: the one installed, else the one that answers "not installed".
FaxService& current();
// Installs `service` (not owned) and returns the one it replaces; nullptr puts
// the default back.
FaxService* install(FaxService* service);

// current().isInstalled(); false also when asking fails.
bool isFaxServiceInstalled();

} // namespace plat::fax
