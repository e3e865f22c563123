#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace shelvix::platform {

// Rows of a table read ahead for a set of values of one key field, in the table's order. Answers
// a find on that field, alone or with other fields, as the server would: the first row whose
// fields equal the values exactly (letter case counts; blank-padded text ignores its trailing
// blanks; an empty value matches an empty or null field).
class PrefetchedRows
{
public:
    // A field of the rows: its place in each row, and whether it is blank-padded text.
    struct Column
    {
        int place = -1;
        bool padded = false;
    };

    explicit PrefetchedRows(Column key) : m_key(key) {}

    // Whether the stored value equals the value searched for, as a find compares them.
    static bool sameKey(const QVariant& stored, const QString& value, bool padded);

    // The values the rows were read for; empty values are never read ahead.
    void addValues(const QStringList& values);
    bool covers(const QString& value) const { return m_values.contains(comparable(value)); }

    // Rows come in the table's order.
    void addRow(QList<QVariant> row);

    // The first row whose key field equals keyValue (a covered value) and whose other columns
    // equal their values; null when there is none.
    const QList<QVariant>* find(const QString& keyValue, const QList<Column>& others,
                                const QStringList& otherValues) const;

    const QList<QList<QVariant>>& rows() const { return m_rows; }

private:
    QString comparable(const QString& value) const;

    Column m_key;
    QSet<QString> m_values;
    QList<QList<QVariant>> m_rows;
    QHash<QString, QList<int>> m_rowsByKey; // comparable key text -> rows, in order
};

} // namespace shelvix::platform
