/*
 * Keeps the visible rows of one table file as raw record bytes, each with its block and slot
 * location. The current row is decoded into a value buffer and encoded back into bytes on post.
 * open checks the declared fields against the file and maps each to its file column, compileFilter
 * and loadRows rebuild the filtered slice, and setCursor moves the current row and refills the
 * buffer. Field writes go through setFieldValue into whatever m_active points at, and calculated
 * fields are filled lazily by the calc handler. post and remove reach the file at once and patch
 * the cached locations, and every view notification goes through notifyViews so that it can be
 * held back.
 */
#include "labels/table/LabelTable.h"

#include "labels/table/LabelFilterExpression.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxValue.h"

#include <QFileInfo>

namespace shelvix::labels {

namespace {

// Thrown by post and by setFieldValue when no insert or edit is in progress.
platform::DatabaseError notEditing()
{
    return platform::DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
}

} // namespace

// Builds one LabelField per layout entry, each holding its own index, and sizes the value buffer
// to match, so field index i always addresses m_buffer[i] and m_physical[i].
LabelTable::LabelTable(QObject* parent) : QObject(parent)
{
    const auto& defs = LabelTableLayout::fields();
    for (int i = 0; i < int(defs.size()); ++i)
        m_fields.push_back(std::make_unique<LabelField>(*this, i, defs[size_t(i)]));
    m_buffer.resize(m_fields.size());
}

LabelTable::~LabelTable() = default;

// The folder and the table name only feed filePath, which open reads once; changing them while
// open would leave m_file on a different file than the names say.
void LabelTable::setDatabaseName(const QString& folder)
{
    if (active())
        throw platform::DatabaseError(
            QStringLiteral("Cannot perform this operation on an open dataset"));
    m_folder = folder;
}

void LabelTable::setTableName(const QString& name)
{
    if (active())
        throw platform::DatabaseError(
            QStringLiteral("Cannot perform this operation on an open dataset"));
    m_tableName = name;
}

// Example: folder "C:\data\" and name "Labels" give "C:\data\Labels.DB", folder "data" gives
// "data/Labels.DB", and an empty folder gives just "Labels.DB"; a name that already has a suffix
// is kept as it is.
QString LabelTable::filePath() const
{
    QString name = m_tableName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".DB");
    if (m_folder.isEmpty() || m_folder.endsWith(u'/') || m_folder.endsWith(u'\\'))
        return m_folder + name;
    return m_folder + u'/' + name;
}

// While closed, only the text is kept and open compiles it. While open, a pending row is posted or
// dropped first, and the slice is reloaded only when filtering is on, since the text has no effect
// otherwise.
void LabelTable::setFilter(const QString& filter)
{
    if (!active()) {
        m_filter = filter;
        return;
    }
    checkBrowseMode();
    // Compile first, so a filter that cannot be used leaves the table as it was.
    const QString previous = m_filter;
    m_filter = filter;
    try {
        compileFilter();
    } catch (...) {
        m_filter = previous;
        throw;
    }
    // The reload resets the views and puts the cursor on the first row of the new slice.
    if (m_filtered) {
        loadRows();
        notifyViews(&LabelTable::rowsReset);
        first();
    }
}

// Unlike setFilter, this reloads even when filtering is turned off, because the slice then grows
// back to every row of the file.
void LabelTable::setFiltered(bool filtered)
{
    if (!active()) {
        m_filtered = filtered;
        return;
    }
    checkBrowseMode();
    m_filtered = filtered;
    compileFilter();
    loadRows();
    notifyViews(&LabelTable::rowsReset);
    first();
}

// The expression is built only when filtering is on and a file is open; with none, passes and
// loadRows accept every record. It is compiled against the open file, so open builds it again.
void LabelTable::compileFilter()
{
    m_filterExpression.reset();
    if (m_filtered && m_file)
        m_filterExpression = std::make_unique<LabelFilterExpression>(m_filter, *m_file);
}

bool LabelTable::passes(const QByteArray& bytes) const
{
    return !m_filterExpression || m_filterExpression->accepts(bytes.constData());
}

// Fills m_physical in declared-field order: -1 for calculated fields, the file's column index for
// stored ones. Text fields need an Alpha column, number fields a Number or Currency column. A
// missing or mismatched field throws before any member changes, so the table stays closed.
void LabelTable::open()
{
    if (active())
        return;
    auto file = std::make_unique<platform::ParadoxTable>(filePath());
    // The declared fields must be in the file, stored fields with a matching type.
    std::vector<int> physical;
    for (const auto& field : m_fields) {
        if (field->calculated()) {
            physical.push_back(-1);
            continue;
        }
        const int index = file->fieldIndex(field->fieldName());
        if (index < 0)
            throw platform::DatabaseError(
                QStringLiteral("Field '%1' not found in %2").arg(field->fieldName(), filePath()));
        const platform::ParadoxFieldType type = file->fields()[size_t(index)].type;
        const bool fits = field->kind() == LabelField::Kind::Text
                              ? type == platform::ParadoxFieldType::Alpha
                              : (type == platform::ParadoxFieldType::Number ||
                                 type == platform::ParadoxFieldType::Currency);
        if (!fits)
            throw platform::DatabaseError(QStringLiteral("Type mismatch for field '%1' in %2")
                                              .arg(field->fieldName(), filePath()));
        physical.push_back(index);
    }
    // Only from here on is the table bound to the file; if compiling the filter or reading the
    // rows fails, all of it is undone and the state stays Inactive.
    m_file = std::move(file);
    m_physical = std::move(physical);
    try {
        compileFilter();
        loadRows();
    } catch (...) {
        m_file.reset();
        m_filterExpression.reset();
        m_rows.clear();
        throw;
    }
    // The cursor lands on row 0, or on -1 with both bof and eof set when the slice is empty.
    m_state = State::Browse;
    m_modified = false;
    m_current = -1;
    notifyViews(&LabelTable::rowsReset);
    setCursor(m_rows.empty() ? -1 : 0, true, m_rows.empty());
    notifyViews(&LabelTable::stateChanged);
}

// Drops the file, the rows and their memory, and blanks the buffer; a pending insert or edit is
// discarded without being posted.
void LabelTable::close()
{
    if (!active())
        return;
    m_state = State::Inactive;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_filterExpression.reset();
    m_file.reset();
    m_current = -1;
    m_bof = m_eof = true;
    std::fill(m_buffer.begin(), m_buffer.end(), QVariant());
    notifyViews(&LabelTable::stateChanged);
    notifyViews(&LabelTable::rowsReset);
    notifyViews(&LabelTable::currentChanged);
}

bool LabelTable::canModify() const
{
    return active() && m_file && m_file->writable();
}

void LabelTable::checkActive() const
{
    if (!active())
        throw platform::DatabaseError::closedDataset();
}

// Called before moves and reloads. A pending row with at least one field set is posted and one
// with nothing set is cancelled, so no half-edited row is left behind. If the post throws, the
// caller's move does not happen.
void LabelTable::checkBrowseMode()
{
    checkActive();
    if (editing()) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// Scans the whole file in file order and keeps a copy of each passing record with its location.
// The new deque replaces m_rows only after the scan has finished.
void LabelTable::loadRows()
{
    std::deque<Row> rows;
    const int size = m_file->recordSize();
    m_file->scan([&](platform::ParadoxRowLocation location, const char* record) {
        if (!m_filterExpression || m_filterExpression->accepts(record))
            rows.push_back({location, QByteArray(record, size)});
    });
    m_rows = std::move(rows);
}

// Calculated fields are left invalid here; calculate fills them.
void LabelTable::decode(const QByteArray& bytes, std::vector<QVariant>& values) const
{
    values.assign(m_fields.size(), QVariant());
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_physical[i] < 0)
            continue;
        const platform::ParadoxField& field = m_file->fields()[size_t(m_physical[i])];
        values[i] = platform::ParadoxValue::read(field, bytes, m_file->codec());
    }
}

// Starts from the row's existing record bytes, or from the file's empty record for a new row, so
// file columns that are not declared fields keep their contents. An invalid value writes an empty
// text or no number.
QByteArray LabelTable::encode(const std::vector<QVariant>& values, const QByteArray& base) const
{
    QByteArray bytes = base.isEmpty() ? m_file->emptyRecord() : base;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_physical[i] < 0)
            continue;
        const platform::ParadoxField& field = m_file->fields()[size_t(m_physical[i])];
        if (field.type == platform::ParadoxFieldType::Alpha) {
            platform::ParadoxValue::writeAlpha(
                field, bytes.data(), values[i].isValid() ? values[i].toString() : QString(),
                m_file->codec());
        } else {
            std::optional<double> number;
            if (values[i].isValid())
                number = values[i].toDouble();
            platform::ParadoxValue::writeNumber(bytes.data() + field.offset, number);
        }
    }
    return bytes;
}

void LabelTable::ensureCalculated() const
{
    // The current row's calculated fields are worked out when first read after a change, so
    // that a row filled field by field is calculated once, not once per field.
    if (!m_calcPending || m_calculating)
        return;
    // The lazy calculation is started from const readers, so constness is cast away to fill
    // m_buffer; m_calcPending is mutable for the same reason.
    auto* self = const_cast<LabelTable*>(this);
    self->calculate(self->m_buffer);
    // Cleared only after the handler has returned, so a throwing handler leaves the row pending
    // and it runs again on the next read.
    m_calcPending = false;
}

// Points m_active at the given values while the handler runs, so the fields it writes land in that
// row and not in the current one. The previous target and flag are restored even when the handler
// throws, which lets the calls nest.
void LabelTable::calculate(std::vector<QVariant>& values)
{
    if (!m_onCalcFields)
        return;
    std::vector<QVariant>* saved = m_active;
    const bool wasCalculating = m_calculating;
    m_active = &values;
    m_calculating = true;
    try {
        m_onCalcFields(*this);
    } catch (...) {
        m_active = saved;
        m_calculating = wasCalculating;
        throw;
    }
    m_active = saved;
    m_calculating = wasCalculating;
}

// A cursor outside the slice, such as -1 on an empty table, gives all-invalid values. In both
// cases the calculated fields are only marked stale, not worked out yet.
void LabelTable::readCurrent()
{
    if (m_current >= 0 && m_current < int(m_rows.size()))
        decode(m_rows[size_t(m_current)].bytes, m_buffer);
    else
        std::fill(m_buffer.begin(), m_buffer.end(), QVariant());
    m_calcPending = true;
}

// Every cursor move rereads the row into the buffer, so any value set in the buffer and not posted
// is lost.
void LabelTable::setCursor(int row, bool bof, bool eof)
{
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    readCurrent();
    notifyViews(&LabelTable::currentChanged);
}

// A row being inserted makes the table count as not empty even when no stored row is visible.
bool LabelTable::isEmpty() const
{
    checkActive();
    return m_rows.empty() && m_state != State::Insert;
}

int LabelTable::recordCount() const
{
    checkActive();
    return int(m_rows.size());
}

void LabelTable::first()
{
    checkBrowseMode();
    setCursor(m_rows.empty() ? -1 : 0, true, m_rows.empty());
}

void LabelTable::last()
{
    checkBrowseMode();
    // On an empty slice the cursor goes to -1 with both bof and eof set.
    setCursor(int(m_rows.size()) - 1, m_rows.empty(), true);
}

// Moving past the last row keeps the current row and only raises eof; the views are still told, so
// that navigators can update.
void LabelTable::next()
{
    checkBrowseMode();
    if (m_current + 1 < int(m_rows.size()))
        setCursor(m_current + 1, false, false);
    else {
        m_eof = true;
        notifyViews(&LabelTable::currentChanged);
    }
}

void LabelTable::prior()
{
    checkBrowseMode();
    if (m_current > 0)
        setCursor(m_current - 1, false, false);
    else {
        m_bof = true;
        notifyViews(&LabelTable::currentChanged);
    }
}

// A request for the current row, or for a row outside the slice, is ignored without posting the
// pending row.
void LabelTable::moveTo(int row)
{
    checkActive();
    if (row == m_current || row < 0 || row >= int(m_rows.size()))
        return;
    checkBrowseMode();
    if (row < int(m_rows.size()))
        setCursor(row, false, false);
}

// The before-insert handler runs before any state changes, so throwing from it stops the insert.
// The new row takes the position just past the visible rows and is announced to the views there.
// m_savedCurrent records where to return if the row is cancelled or not shown after posting.
void LabelTable::append()
{
    checkBrowseMode();
    if (!canModify())
        throw platform::DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (m_beforeInsert)
        m_beforeInsert(*this);
    m_savedCurrent = m_current;
    m_state = State::Insert;
    m_modified = false;
    m_current = int(m_rows.size());
    m_bof = m_eof = false;
    std::fill(m_buffer.begin(), m_buffer.end(), QVariant());
    m_calcPending = true;
    notifyViews(&LabelTable::stateChanged);
    notifyViews(&LabelTable::rowInserted, m_current);
    notifyViews(&LabelTable::currentChanged);
}

void LabelTable::insert()
{
    append();
}

// On an empty slice there is no row to edit, so an insert is started instead; calling edit while
// already editing does nothing.
void LabelTable::edit()
{
    checkActive();
    if (editing())
        return;
    if (m_rows.empty()) {
        append();
        return;
    }
    if (!canModify())
        throw platform::DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (m_beforeEdit)
        m_beforeEdit(*this);
    m_state = State::Edit;
    m_modified = false;
    notifyViews(&LabelTable::stateChanged);
}

// An inserted row is appended to the file, then its placeholder row is removed from the views. The
// row is added back at the end of the slice only if it passes the filter.
void LabelTable::post()
{
    checkActive();
    if (!editing())
        throw notEditing();
    if (m_state == State::Insert) {
        const QByteArray bytes = encode(m_buffer, {});
        const platform::ParadoxRowLocation location = m_file->append(bytes);
        const int pending = m_current;
        m_state = State::Browse;
        m_modified = false;
        notifyViews(&LabelTable::rowRemoved, pending);
        if (passes(bytes)) {
            m_rows.push_back({location, bytes});
            notifyViews(&LabelTable::rowInserted, int(m_rows.size()) - 1);
            setCursor(int(m_rows.size()) - 1, false, false);
        } else {
            // The new row is not in this slice: it is stored but not shown.
            const int back = std::min(m_savedCurrent, int(m_rows.size()) - 1);
            setCursor(back, m_rows.empty(), m_rows.empty());
        }
        notifyViews(&LabelTable::stateChanged);
        return;
    }
    // An edit rewrites the record in the file, which may move the row's block. When the file found
    // the row where it was expected, the row's neighbours in that block are relabelled with the
    // new block number. The row then takes the returned block and keeps its slot.
    Row& row = m_rows[size_t(m_current)];
    const QByteArray bytes = encode(m_buffer, row.bytes);
    const platform::ParadoxChange change = m_file->update(row.location, row.bytes, bytes);
    if (change.at == row.location)
        moveBlock(m_current, change.at.block, change.block);
    row.location = {change.block, change.at.slot};
    row.bytes = bytes;
    m_state = State::Browse;
    m_modified = false;
    // A row edited so that it no longer matches the filter leaves the slice, and the cursor moves
    // to its neighbour.
    if (!passes(bytes))
        dropRow(m_current);
    else
        notifyViews(&LabelTable::rowChanged, m_current);
    notifyViews(&LabelTable::stateChanged);
}

// Cancelling an insert removes the placeholder from the views and returns to the row that was
// current before, clamped to the slice. Cancelling an edit rereads the row's stored bytes into the
// buffer. In browse state nothing happens.
void LabelTable::cancel()
{
    checkActive();
    if (m_state == State::Insert) {
        const int pending = m_current;
        m_state = State::Browse;
        m_modified = false;
        notifyViews(&LabelTable::rowRemoved, pending);
        const int back = std::min(m_savedCurrent, int(m_rows.size()) - 1);
        setCursor(back, m_rows.empty(), m_rows.empty());
        notifyViews(&LabelTable::stateChanged);
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        m_modified = false;
        readCurrent();
        notifyViews(&LabelTable::rowChanged, m_current);
        notifyViews(&LabelTable::currentChanged);
        notifyViews(&LabelTable::stateChanged);
    }
}

// The cursor stays at the same index, which now holds the following row. When the removed row was
// last, the cursor goes to the new last row with eof set; an emptied slice leaves no current row.
void LabelTable::dropRow(int row)
{
    m_rows.erase(m_rows.begin() + row);
    notifyViews(&LabelTable::rowRemoved, row);
    if (m_rows.empty())
        setCursor(-1, true, true);
    else if (row < int(m_rows.size()))
        setCursor(row, false, false);
    else
        setCursor(int(m_rows.size()) - 1, false, true);
}

// A pending insert is simply dropped, and a pending edit is discarded before the current row is
// deleted.
void LabelTable::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_rows.empty())
        throw platform::DatabaseError(
            QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!canModify())
        throw platform::DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    const int index = m_current;
    const Row& row = m_rows[size_t(index)];
    // The file reports where it actually found the row; when that differs from the cached
    // location, the slice is reloaded instead of patched.
    const platform::ParadoxChange change = m_file->remove(row.location, row.bytes);
    const platform::ParadoxRowLocation at = change.at;
    if (at != row.location) {
        // Another program had moved the rows: read them again.
        loadRows();
        notifyViews(&LabelTable::rowsReset);
        setCursor(std::min(index, int(m_rows.size()) - 1), m_rows.empty(), m_rows.empty());
        return;
    }
    // The rows behind it in its block have moved up by one, and the block's rows may have
    // moved to another block with it.
    for (size_t i = size_t(index) + 1; i < m_rows.size() && m_rows[i].location.block == at.block;
         ++i)
        --m_rows[i].location.slot;
    moveBlock(index, at.block, change.block);
    dropRow(index);
}

// Relabels the run of rows whose block is from, walking backwards and then forwards from index
// around until a row of another block is reached. A target block of 0 leaves every label as it
// was.
void LabelTable::moveBlock(int around, int from, int to)
{
    // The rows of one block are neighbours in the slice, which is in file order.
    if (from == to || to == 0)
        return;
    for (int i = around; i >= 0 && m_rows[size_t(i)].location.block == from; --i)
        m_rows[size_t(i)].location.block = to;
    for (int i = around + 1; i < int(m_rows.size()) && m_rows[size_t(i)].location.block == from;
         ++i)
        m_rows[size_t(i)].location.block = to;
}

// After the reload, the cursor goes back to the row with the same location and bytes if it is
// still there, otherwise to the old index clamped to the new slice.
void LabelTable::refresh()
{
    checkBrowseMode();
    const Row* current =
        m_current >= 0 && m_current < int(m_rows.size()) ? &m_rows[size_t(m_current)] : nullptr;
    const std::optional<Row> keep = current ? std::optional<Row>(*current) : std::nullopt;
    const int index = m_current;
    loadRows();
    int row = std::min(index, int(m_rows.size()) - 1);
    if (keep)
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (m_rows[size_t(i)].location == keep->location &&
                m_rows[size_t(i)].bytes == keep->bytes) {
                row = i;
                break;
            }
    notifyViews(&LabelTable::rowsReset);
    setCursor(row, m_rows.empty(), m_rows.empty());
}

// Each row's writes go through setFieldValue into a fresh value vector with m_filling set. So the
// width cuts and validation run without an edit state and without touching the current buffer, and
// m_active returns to m_buffer even on a throw. One file call writes all records, then the passing
// ones join the slice and the cursor moves to the last row.
void LabelTable::appendRows(const std::vector<std::vector<std::pair<LabelField*, QVariant>>>& rows)
{
    checkBrowseMode();
    if (!canModify())
        throw platform::DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    std::vector<QByteArray> records;
    records.reserve(rows.size());
    std::vector<QVariant> values(m_fields.size());
    for (const auto& writes : rows) {
        std::fill(values.begin(), values.end(), QVariant());
        m_active = &values;
        m_filling = true;
        try {
            for (const auto& [field, value] : writes)
                setFieldValue(field->index(), value);
        } catch (...) {
            m_active = &m_buffer;
            m_filling = false;
            throw;
        }
        m_active = &m_buffer;
        m_filling = false;
        records.push_back(encode(values, {}));
    }
    const auto locations = m_file->appendRows(records);
    for (size_t i = 0; i < records.size(); ++i)
        if (passes(records[i])) {
            m_rows.push_back({locations[i], records[i]});
            notifyViews(&LabelTable::rowInserted, int(m_rows.size()) - 1);
        }
    last();
}

// The file holds back its flushes until endSyncGroup. A second begin does not nest, since the
// first end turns deferral off.
void LabelTable::beginSyncGroup()
{
    checkActive();
    m_file->setSyncDeferred(true);
}

// Does nothing if the table was closed meanwhile. While a row is being inserted or edited, the
// slice is not reloaded, so the cursor and the pending values stay as they are.
void LabelTable::endSyncGroup()
{
    if (!m_file)
        return;
    m_file->setSyncDeferred(false);
    // The group's rows were written together, packed into blocks: they are read again where
    // they are now.
    if (editing())
        return;
    const int index = m_current;
    loadRows();
    notifyViews(&LabelTable::rowsReset);
    setCursor(std::min(index, int(m_rows.size()) - 1), m_rows.empty(), m_rows.empty());
}

void LabelTable::disableControls()
{
    // Counted, so nested disable calls need the same number of enable calls.
    ++m_controlsDisabled;
}

void LabelTable::enableControls()
{
    // Only the call that brings the count to zero sends anything, and only when a notification was
    // held back; an unmatched enable is ignored. The three signals tell views to rebuild
    // everything instead of replaying each held-back signal.
    if (m_controlsDisabled == 0 || --m_controlsDisabled > 0 || !m_viewsStale)
        return;
    m_viewsStale = false;
    emit stateChanged();
    emit rowsReset();
    emit currentChanged();
}

// Names match regardless of case, so "price" finds PRICE.
LabelField* LabelTable::findField(const QString& name) const
{
    for (const auto& field : m_fields)
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

LabelField& LabelTable::fieldByName(const QString& name) const
{
    if (LabelField* field = findField(name))
        return *field;
    throw platform::DatabaseError(QStringLiteral("tblLabel: Field '%1' not found").arg(name));
}

QStringList LabelTable::fieldNames() const
{
    QStringList names;
    for (const auto& field : m_fields)
        names << field->fieldName();
    return names;
}

// Reads from m_active, which is the current row except while the calc handler or appendRows fills
// another row. The current row's calculated fields are worked out here on their first read.
QVariant LabelTable::fieldValue(int index) const
{
    checkActive();
    if (m_active == &m_buffer && m_fields[size_t(index)]->calculated())
        ensureCalculated();
    return (*m_active)[size_t(index)];
}

void LabelTable::setFieldValue(int index, const QVariant& value)
{
    checkActive();
    LabelField& field = *m_fields[size_t(index)];
    // The calculated-fields handler writes calculated fields only; everything else writes stored
    // fields of a row being inserted or edited (or filled for appendRows).
    if (field.calculated() != m_calculating)
        throw platform::DatabaseError(
            QStringLiteral("Field '%1' cannot be modified").arg(field.fieldName()));
    // Outside the calc handler and appendRows, only a row in insert or edit state can take values.
    if (!m_calculating && !m_filling && !editing())
        throw notEditing();

    // Text is cut to the field's declared width (a file written by another program may hold a
    // wider field), then to what the file's field holds, without splitting a character.
    QVariant stored = value;
    if (stored.isValid() && field.kind() != LabelField::Kind::Number) {
        QString text = stored.toString();
        if (field.size() > 0 && text.size() > field.size()) {
            text.truncate(field.size());
            if (!text.isEmpty() && text.back().isHighSurrogate())
                text.chop(1);
        }
        if (!field.calculated()) {
            const platform::ParadoxField& physical =
                m_file->fields()[size_t(m_physical[size_t(index)])];
            // Encoding to the file column's byte size and decoding back keeps only what that
            // column can hold in the file's encoding.
            text = m_file->codec().decode(m_file->codec().encode(text, physical.size));
        }
        // Example: for the 6-wide UNIT field, "Kilograms" becomes "Kilogr"; an empty result is
        // stored as no value.
        stored = text.isEmpty() ? QVariant() : QVariant(text);
    } else if (stored.isValid()) {
        // Number fields hold doubles; a value that does not convert becomes 0.
        stored = stored.toDouble();
    }

    std::vector<QVariant>& values = *m_active;
    const QVariant old = values[size_t(index)];
    values[size_t(index)] = stored;
    // A throwing validate handler restores the old value, so a rejected value never stays in the
    // row.
    if (field.onValidate() && !field.calculated()) {
        try {
            field.onValidate()(field);
        } catch (...) {
            values[size_t(index)] = old;
            throw;
        }
    }
    // Writes made by the calc handler, or while appendRows fills a row, neither mark the row
    // modified nor notify views.
    if (m_calculating || m_filling)
        return;
    m_modified = true;
    // Any stored change makes the calculated fields stale; for example, a new PRICE gives new
    // PRICE_DOLLOR and PRICE_CENT values on the next read.
    m_calcPending = true;
    notifyViews(&LabelTable::rowChanged, m_current);
}

// The current row while editing answers from the buffer. Any other row is decoded column by column
// from its stored bytes, so calculated fields there read as invalid.
QVariant LabelTable::rowValue(int row, int fieldIndex) const
{
    checkActive();
    if (row == m_current && editing()) {
        if (m_fields[size_t(fieldIndex)]->calculated())
            ensureCalculated();
        return m_buffer[size_t(fieldIndex)];
    }
    if (row < 0 || row >= int(m_rows.size()) || m_physical[size_t(fieldIndex)] < 0)
        return {};
    const platform::ParadoxField& field = m_file->fields()[size_t(m_physical[size_t(fieldIndex)])];
    return platform::ParadoxValue::read(field, m_rows[size_t(row)].bytes, m_file->codec());
}

// The current row returns a copy of the buffer, pending edits included. Any other row is decoded
// and run through the calc handler, which writes into that copy through m_active.
std::vector<QVariant> LabelTable::rowValues(int row)
{
    checkActive();
    if (row == m_current) {
        ensureCalculated();
        return m_buffer;
    }
    std::vector<QVariant> values;
    if (row < 0 || row >= int(m_rows.size()))
        return values;
    decode(m_rows[size_t(row)].bytes, values);
    calculate(values);
    return values;
}

} // namespace shelvix::labels
