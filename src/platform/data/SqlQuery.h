#pragma once

#include "platform/data/FieldDef.h"
#include "platform/data/SqlConnection.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace shelvix::platform {

// A query of the POS database with a text that can be replaced. It reads its rows a page at a
// time as they are walked through, so that opening a query over a large table costs one page,
// not the whole result. Its text must be a single SELECT; it is the program's own, never outside
// input.
class SqlQuery : public SqlStatementOwner
{
public:
    static constexpr int PageSize = 100;

    SqlQuery(SqlConnection& connection, QString componentName, FieldDefs fields);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    const QString& componentName() const { return m_componentName; }

    // Replaces the text; an open query is closed first.
    void setText(const QStringList& lines);
    const QStringList& text() const { return m_text; }

    // Runs the text and reads its first page. Throws DatabaseError when the server refuses the
    // text or it lacks a declared field.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    // Walking the rows.
    bool eof() const;
    void next();
    QString fieldAsText(const QString& field) const;

    // How many rows are held in memory now (at most one page).
    int rowsInMemory() const { return static_cast<int>(m_page.size()); }

    void releaseStatements() override {}

private:
    void readPage(qint64 offset);

    SqlConnection& m_connection;
    QString m_componentName;
    FieldDefs m_fields;
    QStringList m_text;
    bool m_open = false;
    QList<int> m_columnOf; // declared field -> result column
    QList<QList<QVariant>> m_page;
    qint64 m_pageOffset = 0;
    int m_position = 0;
    bool m_lastPage = true;
};

} // namespace shelvix::platform
