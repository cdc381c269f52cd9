#pragma once
// Tells the contact list that a contact editor saved a contact: the editor of
// an existing contact tells it after its save, whoever opened it (the list or
// the contact card), and the list moves to that contact when it is next
// activated. Neither knows the other.
//
//   connect(&contacts::contactChanges(), &contacts::ContactChanges::saved, this, ...);
//   emit contacts::contactChanges().saved(id);
#include <QObject>
#include <QString>

namespace contacts {

class ContactChanges : public QObject {
    Q_OBJECT

signals:
    // The contact with that ID (as text) was written.
    void saved(const QString& id);
};

// The one notifier of the program.
ContactChanges& contactChanges();

} // namespace contacts
