/*
 * Runs a replaceable SELECT text in pages of PageSize rows and walks them row by row, mapping each
 * declared field to its result column by name. open reads the first page. next moves forward and
 * reads the following page once the current one is used up. fieldAsText reads the current row, and
 * close or setText discard everything. Each page is one SELECT through the connection, wrapped
 * with LIMIT/OFFSET where the dialect allows; otherwise the client skips and cuts off rows itself.
 */
#include "platform/data/SqlQuery.h"

#include "platform/data/FieldValue.h"
#include "platform/errors/AppError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace shelvix::platform {

SqlQuery::SqlQuery(SqlConnection& connection, QString componentName, FieldDefs fields)
    : m_connection(connection), m_componentName(std::move(componentName)),
      m_fields(std::move(fields))
{
    // Registering lets the connection call releaseStatements before it closes; the destructor
    // unregisters.
    m_connection.addStatementOwner(this);
}

SqlQuery::~SqlQuery()
{
    close();
    m_connection.removeStatementOwner(this);
}

void SqlQuery::setText(const QStringList& lines)
{
    close();
    m_text = lines;
}

void SqlQuery::open()
{
    if (m_open)
        return;
    if (!m_connection.isOpen())
        throw DatabaseError(QStringLiteral("%1: the database %2 is not connected")
                                .arg(m_componentName, m_connection.componentName()));
    // Clearing the mapping makes readPage map the fields again from the new text's result.
    m_columnOf.clear();
    readPage(0);
    // This is set only after the first page was read, so an open that throws leaves the query
    // closed.
    m_open = true;
}

void SqlQuery::close()
{
    m_open = false;
    m_page.clear();
    m_columnOf.clear();
    m_pageOffset = 0;
    m_position = 0;
    m_lastPage = true;
}

void SqlQuery::readPage(qint64 offset)
{
    const SqlDialect& dialect = m_connection.dialect();
    // The lines are joined and their table names spelled as the server spells them before the text
    // becomes a subquery.
    const QString text =
        m_connection.withServerTableNames(m_text.join(QLatin1Char('\n')).trimmed());
    // Where the server takes a row limit, it sends one page only; elsewhere the driver's
    // forward-only cursor streams and reading stops after the page.
    const QString sql = dialect.supportsLimit()
                            ? QStringLiteral("SELECT * FROM (%1) scan_rows%2")
                                  .arg(text, dialect.limit(PageSize + 1, offset))
                            : text;
    QList<QList<QVariant>> page;
    bool lastPage = true;
    m_connection.select(m_componentName, sql, {}, [&](QSqlQuery& query) {
        // The mapping is built once per open. Names match without regard to case, and the first
        // matching column wins.
        if (m_columnOf.isEmpty()) {
            const QSqlRecord record = query.record();
            for (const FieldDef& field : std::as_const(m_fields)) {
                int found = -1;
                for (int i = 0; i < record.count() && found < 0; ++i) {
                    if (record.fieldName(i).compare(field.name, Qt::CaseInsensitive) == 0)
                        found = i;
                }
                if (found < 0) {
                    // The result is ended before the throw leaves select.
                    query.finish();
                    throw DatabaseError(
                        QStringLiteral("%1: field %2 not found in the query's result")
                            .arg(m_componentName, field.name));
                }
                m_columnOf.append(found);
            }
        }
        // select can run this reader again after a reconnection, so the page starts empty each
        // time.
        page.clear();
        // Without LIMIT the cursor starts at row 0, so offset rows are read and dropped. Example:
        // offset 200 drops 200 rows first.
        qint64 skip = dialect.supportsLimit() ? 0 : offset;
        while (query.next()) {
            if (skip > 0) {
                --skip;
                continue;
            }
            // A row beyond a full page proves that another page exists. Example: with LIMIT 101, a
            // 101st row sets lastPage false, while a table of 250 rows is read at offsets 0, 100
            // and 200, and the third page of 50 rows is the last.
            if (page.size() == PageSize) {
                lastPage = false;
                break;
            }
            QList<QVariant> row;
            for (int column : std::as_const(m_columnOf))
                row.append(query.value(column));
            page.append(row);
        }
    });
    // Members change only after select succeeded, so a throw keeps the previous page.
    m_page = page;
    m_pageOffset = offset;
    m_position = 0;
    m_lastPage = lastPage;
}

bool SqlQuery::eof() const
{
    return !m_open || m_position >= m_page.size();
}

void SqlQuery::next()
{
    if (!m_open)
        throw DatabaseError::closedDataset();
    if (m_position < m_page.size())
        ++m_position;
    // Stepping past the end of a page that is not the last reads the next one from offset plus
    // size, and position returns to 0. If that page comes back empty, eof turns true.
    if (m_position >= m_page.size() && !m_lastPage)
        readPage(m_pageOffset + m_page.size());
}

QString SqlQuery::fieldAsText(const QString& field) const
{
    if (!m_open)
        throw DatabaseError::closedDataset();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // Past the last row a field reads as empty text, not as an error.
        if (m_position >= m_page.size())
            return QString();
        // i also indexes the page's columns, because m_columnOf was built in m_fields order.
        return FieldValue::toText(m_page.at(m_position).at(i), m_fields.at(i).type);
    }
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_componentName, field));
}

} // namespace shelvix::platform
