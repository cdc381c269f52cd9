#pragma once
// Fills a contacts file with realistic contacts: Persian first and last names
// (some with a zero-width non-joiner, some typed with the Arabic yeh and kaf of
// older keyboards), organisations, groups, mobile and landline numbers, e-mail
// and web addresses, postal codes, addresses and birth dates, with the derived
// columns the editors write. The same seed gives the same contacts.
#include <QStringList>

namespace plat::data {
class Database;
}

namespace benchcontacts {

// The group names the contacts are filed under (also written to tbl_Group).
const QStringList& groupNames();

// Adds `count` contacts to tbl_Contacts, and the groups to tbl_Group, in one transaction.
void generateContacts(plat::data::Database& db, int count, quint32 seed = 1402);

} // namespace benchcontacts
