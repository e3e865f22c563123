/*
 * Builds a case-folded lookup from the server's table list and uses it to respell table names,
 * either one at a time or inside SQL text after FROM and JOIN.
 */
#include "platform/data/ServerTableNames.h"

#include <QRegularExpression>

namespace shelvix::platform {

ServerTableNames::ServerTableNames(const QStringList& serverTables)
{
    for (const QString& table : serverTables) {
        const QString folded = table.toCaseFolded();
        const auto it = m_byFoldedName.constFind(folded);
        // Two tables of one name in different cases: neither is chosen for the other.
        m_byFoldedName.insert(folded, it == m_byFoldedName.cend() ? table : QString());
    }
}

QString ServerTableNames::resolve(const QString& table) const
{
    // An empty map, as from the default constructor, leaves every name as given.
    if (m_byFoldedName.isEmpty())
        return table;
    const QString spelled = m_byFoldedName.value(table.toCaseFolded());
    // Empty marks both an unknown name and an ambiguous one; both keep the caller's spelling.
    return spelled.isEmpty() ? table : spelled;
}

QString ServerTableNames::rewrite(const QString& sql) const
{
    if (m_byFoldedName.isEmpty())
        return sql;
    // Quoted or schema-qualified names stop the match at the first other character, so in "FROM
    // x.y" only x is respelled.
    static const QRegularExpression tableAfterKeyword(
        QStringLiteral("\\b(from|join)(\\s+)([A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    auto matches = tableAfterKeyword.globalMatch(sql);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text up to the captured name, keeping the keyword and the blanks after it as
        // written.
        result += QStringView(sql).mid(copied, match.capturedStart(3) - copied);
        result += resolve(match.captured(3));
        copied = match.capturedEnd(3);
    }
    // The text after the last match is copied unchanged.
    result += QStringView(sql).mid(copied);
    return result;
}

} // namespace shelvix::platform
