#include "platform/data/PasswordMask.h"

#include <QRegularExpression>

namespace shelvix::platform::PasswordMask {

QString masked(const QString& text, const QString& password)
{
    if (password.isEmpty())
        return text;
    // A password key, "=", then the password bare, in quotes or in braces (ODBC), ending where
    // the value ends.
    const QString value = QRegularExpression::escape(password);
    const QRegularExpression assignment(
        QStringLiteral(
            "(\\b(?:password|passwd|pwd)\\s*=\\s*)(?:'%1'|\"%1\"|\\{%1\\}|%1(?=[;\\s,)]|$))")
            .arg(value),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(assignment, QStringLiteral("\\1********"));
    return result;
}

} // namespace shelvix::platform::PasswordMask
