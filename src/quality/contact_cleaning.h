#pragma once
// Posts must not carry contact details (the board forbids them, and the business adds its
// own) nor promises it cannot keep. This removes labelled contact lines and phrases, the
// given phone and company, anything shaped like a phone number, and softens forbidden
// promises.

#include <QString>

namespace brevanta {

QString _remove_forbidden_contact_company(const QString &text, const QString &company = QString(),
                                          const QString &phone = QString());

} // namespace brevanta
