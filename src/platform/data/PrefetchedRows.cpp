/*
 * Holds read-ahead rows indexed by the comparable form of their key field, so a find looks up the
 * candidate rows by key and then checks the other columns in row order. Blank-padded columns
 * compare without trailing spaces on both sides.
 */
#include "platform/data/PrefetchedRows.h"

namespace shelvix::platform {

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

bool PrefetchedRows::sameKey(const QVariant& stored, const QString& value, bool padded)
{
    const QString text = stored.toString();
    if (padded)
        return withoutTrailingBlanks(text) == withoutTrailingBlanks(value);
    return text == value;
}

QString PrefetchedRows::comparable(const QString& value) const
{
    return m_key.padded ? withoutTrailingBlanks(value) : value;
}

void PrefetchedRows::addValues(const QStringList& values)
{
    for (const QString& value : values)
        if (!value.isEmpty())
            m_values.insert(comparable(value));
}

void PrefetchedRows::addRow(QList<QVariant> row)
{
    const QString key = comparable(row.at(m_key.place).toString());
    // The index records the row's place before it is appended, and appending keeps each key's list
    // in table order.
    m_rowsByKey[key].append(int(m_rows.size()));
    m_rows.append(std::move(row));
}

const QList<QVariant>* PrefetchedRows::find(const QString& keyValue, const QList<Column>& others,
                                            const QStringList& otherValues) const
{
    const auto candidates = m_rowsByKey.constFind(comparable(keyValue));
    if (candidates == m_rowsByKey.cend())
        return nullptr;
    // The first candidate whose other columns all match is returned, so the earliest matching row
    // in table order wins.
    for (const int index : *candidates) {
        const QList<QVariant>& row = m_rows.at(index);
        bool matches = true; // the key field, by the grouping
        for (int i = 0; matches && i < others.size(); ++i)
            matches = sameKey(row.at(others.at(i).place), otherValues.at(i), others.at(i).padded);
        if (matches)
            return &row;
    }
    return nullptr;
}

} // namespace shelvix::platform
