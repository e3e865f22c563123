/*
 * Reads a report template into a ReportLayout. A Parser is made for one file and used once. parse
 * checks the first line's magic and version, then wraps every other statement as TemplateValues
 * with the current line and hands it to statement. statement routes it to a report setting, a band
 * start, an element start or an element setting. Between lines the Parser carries the current band
 * and the open element, and an element joins its band only at end-element. end-template runs
 * finish for the checks that need the whole file, and every failure throws TemplateError at
 * m_line.
 */
#include "report/io/TemplateReader.h"

#include "platform/errors/AppError.h"
#include "report/io/ElementKeys.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateFormat.h"
#include "report/io/TemplateValues.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace shelvix::report {

namespace TemplateReader {

namespace {

class Parser
{
public:
    Parser(const QString& fileName) : m_fileName(fileName) {}

    ReportLayout parse(const QByteArray& text);

private:
    // Uses m_line as it stands, so the error names the line being read unless a check has first
    // moved m_line elsewhere.
    [[noreturn]] void fail(const QString& problem) const
    {
        throw TemplateError(m_fileName, m_line, problem);
    }

    void statement(const TemplateValues& values);
    void reportSetting(const TemplateValues& values);
    void elementSetting(const TemplateValues& values);
    void startBand(const TemplateValues& values);
    void startElement(const TemplateValues& values);
    void finish();

    // A statement's key and values, failing with this file and line.
    TemplateValues statementOf(const QString& key, const QStringList& values) const;

    QString m_fileName;
    int m_line = 0;
    ReportLayout m_layout;
    // Indexed by BandKind's value, one slot for each of the five kinds; marks the bands already
    // started so that a second start fails.
    bool m_seenBand[5] = {};
    // The line of each band statement; finish places its errors about the whole layout at the
    // detail band's line.
    int m_bandLine[5] = {};
    // The band that following elements belong to. It stays empty until the first band statement,
    // so an element before that fails.
    std::optional<BandKind> m_band;
    // The element being read, set by element and moved into its band by end-element. While it is
    // set, every statement is treated as an element setting.
    std::optional<ReportElement> m_element;
    // Set from the first line. It decides which escapes split knows and which element kinds and
    // keys are accepted.
    int m_version = TemplateFormat::Version;
    // finish fails unless column-positions appeared in the file.
    bool m_positionsGiven = false;
    // The line of the columns statement, where finish reports a mismatch. It stays 0 when there is
    // no such statement, which leaves the line out of the message.
    int m_columnsLine = 0;
};

ReportLayout Parser::parse(const QByteArray& text)
{
    if (text.contains('\0')) {
        // Reports the line holding the first NUL byte: the number of newlines before it, plus one.
        m_line = text.left(text.indexOf('\0')).count('\n') + 1;
        fail(QStringLiteral("the file holds binary data, not a report template"));
    }
    // Splits the text as bytes, then decodes each line from UTF-8 and drops the '\r' of a Windows
    // line end.
    const QList<QByteArray> lines = text.split('\n');
    bool ended = false;
    for (int i = 0; i < lines.size(); ++i) {
        m_line = i + 1;
        QString line = QString::fromUtf8(lines[i]);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // The first line is checked even if it is blank: it must be exactly the magic word and a
        // version from OldestVersion to Version. An empty file fails here.
        if (i == 0) {
            const QStringList magic = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (magic.size() != 2 || magic[0] != QLatin1String(TemplateFormat::Magic))
                fail(QStringLiteral("not a report template (the first line must be \"%1 %2\")")
                         .arg(QLatin1String(TemplateFormat::Magic),
                              QString::number(TemplateFormat::Version)));
            bool ok = false;
            const int version = magic[1].toInt(&ok);
            if (!ok || version < TemplateFormat::OldestVersion || version > TemplateFormat::Version)
                fail(QStringLiteral("unsupported template version \"%1\" (this program reads "
                                    "versions %2 to %3)")
                         .arg(magic[1], QString::number(TemplateFormat::OldestVersion),
                              QString::number(TemplateFormat::Version)));
            m_version = version;
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Only blank and comment lines may follow end-template.
        if (ended)
            fail(QStringLiteral("text after \"%1\"")
                     .arg(QLatin1String(TemplateFormat::EndOfTemplate)));
        QString problem;
        // trimmed is not empty and does not start with a blank, so once problem is empty there is
        // at least one word for front() to return.
        const QStringList words = TemplateFormat::split(trimmed, problem, m_version);
        if (!problem.isEmpty())
            fail(problem);
        if (words.front() == QLatin1String(TemplateFormat::EndOfTemplate)) {
            // end-template inside an open element is reported as an unclosed element.
            if (m_element)
                fail(QStringLiteral("element \"%1\" is not closed with \"%2\"")
                         .arg(m_element->name, QLatin1String(TemplateFormat::EndOfElement)));
            statementOf(words.front(), words.mid(1)).expectCount(0);
            ended = true;
            // finish runs with m_line at the end-template line, so its errors point there unless
            // it moves m_line first.
            finish();
            continue;
        }
        statement(statementOf(words.front(), words.mid(1)));
    }
    if (!ended) {
        m_line = lines.size() - (lines.size() > 1 && lines.back().trimmed().isEmpty() ? 1 : 0);
        fail(QStringLiteral("the file ends without \"%1\" (it is cut off)")
                 .arg(QLatin1String(TemplateFormat::EndOfTemplate)));
    }
    return m_layout;
}

void Parser::statement(const TemplateValues& values)
{
    const QString& key = values.key();
    // While an element is open, only end-element closes it; every other key, band and element
    // included, goes to elementSetting.
    if (m_element) {
        if (key == QLatin1String(TemplateFormat::EndOfElement)) {
            values.expectCount(0);
            // The element is copied into the current band only now, so an element that is never
            // closed never reaches the layout.
            m_layout.band(*m_band).elements.append(*m_element);
            m_element.reset();
            return;
        }
        elementSetting(values);
        return;
    }
    if (key == QLatin1String("band")) {
        startBand(values);
        return;
    }
    if (key == QLatin1String("element")) {
        if (!m_band)
            fail(QStringLiteral("an element outside a band"));
        startElement(values);
        return;
    }
    // Once a band has started, any key other than band or element fails, so every report setting
    // must come first.
    if (m_band)
        fail(QStringLiteral("\"%1\" is not a band setting (report settings come before the "
                            "bands)")
                 .arg(key));
    reportSetting(values);
}

void Parser::reportSetting(const TemplateValues& v)
{
    ReportSettings& s = m_layout.settings;
    PageSetup& p = m_layout.page;
    ColumnSetup& c = m_layout.columns;
    const QString& key = v.key();
    const QStringList& values = v.all();
    // one takes the statement's single value.
    auto one = [&v] { return v.one(); };
    if (key == QLatin1String("units")) {
        s.units = one();
        if (s.units != QLatin1String("mm"))
            fail(QStringLiteral("unknown units \"%1\" (expected mm)").arg(s.units));
    } else if (key == QLatin1String("auto-stop"))
        s.autoStop = v.onOff(one());
    else if (key == QLatin1String("cache-pages"))
        s.cachePages = v.onOff(one());
    else if (key == QLatin1String("device-type"))
        s.deviceType = one();
    else if (key == QLatin1String("preview-zoom"))
        s.previewZoom = v.integer(QStringLiteral("preview zoom"), one(), 10, 1000);
    else if (key == QLatin1String("outline"))
        s.outlineEnabled = v.onOff(one());
    else if (key == QLatin1String("outline-visible"))
        s.outlineVisible = v.onOff(one());
    else if (key == QLatin1String("text-search"))
        s.textSearch = v.onOff(one());
    else if (key == QLatin1String("allow-print-to-file"))
        s.allowPrintToFile = v.onOff(one());
    else if (key == QLatin1String("paper")) {
        v.expectCount(4);
        p.paperName = values[0];
        // The size code must be a whole number from 0 to 10000.
        p.paperSizeCode = v.integer(QStringLiteral("paper size code"), values[1], 0, 10000);
        p.paperWidth = v.length(QStringLiteral("paper width"), values[2], 1);
        p.paperHeight = v.length(QStringLiteral("paper height"), values[3], 1);
    } else if (key == QLatin1String("orientation")) {
        const QString word = one();
        if (word == QLatin1String("portrait"))
            p.orientation = Orientation::Portrait;
        else if (word == QLatin1String("landscape"))
            p.orientation = Orientation::Landscape;
        else
            fail(QStringLiteral("expected portrait or landscape for orientation, found \"%1\"")
                     .arg(word));
    } else if (key == QLatin1String("margins")) {
        v.expectCount(4);
        p.marginLeft = v.length(QStringLiteral("left margin"), values[0]);
        p.marginTop = v.length(QStringLiteral("top margin"), values[1]);
        p.marginRight = v.length(QStringLiteral("right margin"), values[2]);
        p.marginBottom = v.length(QStringLiteral("bottom margin"), values[3]);
    } else if (key == QLatin1String("printer"))
        p.printerName = one();
    else if (key == QLatin1String("bin"))
        p.binName = one();
    else if (key == QLatin1String("job-name"))
        p.jobName = one();
    else if (key == QLatin1String("columns")) {
        c.count = v.integer(QStringLiteral("number of columns"), one(), 1, 100);
        // Remembered so that finish can report a column mismatch at this line.
        m_columnsLine = m_line;
    } else if (key == QLatin1String("column-positions")) {
        if (values.isEmpty())
            fail(QStringLiteral("\"column-positions\" needs at least one value"));
        // A second column-positions statement replaces the first one instead of adding to it.
        c.positions.clear();
        for (const QString& value : values)
            c.positions.append(v.length(QStringLiteral("column position"), value));
        m_positionsGiven = true;
        // Checked against the count read so far, so columns must come before column-positions.
        // With columns 3, the positions 10 20 30 pass and 10 20 fail here.
        if (c.positions.size() != c.count)
            fail(QStringLiteral("the number of columns (%1) does not match the %2 column "
                                "positions")
                     .arg(c.count)
                     .arg(c.positions.size()));
    } else if (key == QLatin1String("column-width"))
        c.width = v.length(QStringLiteral("column width"), one(), 1);
    else if (key == QLatin1String("column-traversal")) {
        const QString word = one();
        if (word == QLatin1String("left-to-right"))
            c.traversal = ColumnTraversal::LeftToRight;
        else if (word == QLatin1String("top-to-bottom"))
            c.traversal = ColumnTraversal::TopToBottom;
        else
            fail(QStringLiteral("expected left-to-right or top-to-bottom for column-traversal, "
                                "found \"%1\"")
                     .arg(word));
    } else
        fail(QStringLiteral("unknown setting \"%1\"").arg(key));
}

void Parser::startBand(const TemplateValues& v)
{
    // The three values are the kind, the height and fixed or stretch, as in: band detail 5000
    // fixed.
    v.expectCount(3);
    const QStringList& values = v.all();
    const std::optional<BandKind> kind = TemplateFormat::bandFromWord(values[0]);
    if (!kind)
        fail(QStringLiteral("unknown band kind \"%1\"").arg(values[0]));
    const int index = static_cast<int>(*kind);
    // Each kind may be started only once; finish checks that none is missing.
    if (m_seenBand[index])
        fail(QStringLiteral("band \"%1\" appears twice").arg(values[0]));
    m_seenBand[index] = true;
    m_bandLine[index] = m_line;
    ReportBand& band = m_layout.band(*kind);
    // Cleared so the band holds only the elements read after this statement.
    band.elements.clear();
    band.height = v.length(QStringLiteral("band height"), values[1]);
    if (values[2] == QLatin1String("fixed"))
        band.fixedHeight = true;
    else if (values[2] == QLatin1String("stretch"))
        band.fixedHeight = false;
    else
        fail(QStringLiteral("expected fixed or stretch for the band's height, found \"%1\"")
                 .arg(values[2]));
    // From here on, elements go into this band until the next band statement.
    m_band = kind;
}

void Parser::startElement(const TemplateValues& v)
{
    v.expectCount(2);
    const QStringList& values = v.all();
    // A later kind's word in an older file is not one of that file's words.
    const std::optional<ElementKind> kind = TemplateFormat::elementFromWord(values[0], m_version);
    if (!kind)
        fail(QStringLiteral("unknown element kind \"%1\"").arg(values[0]));
    // The element starts from ReportElement's defaults, and its settings are applied to this copy
    // until end-element.
    ReportElement element;
    element.kind = *kind;
    element.name = values[1];
    m_element = element;
}

void Parser::elementSetting(const TemplateValues& values)
{
    ReportElement& e = *m_element;
    const QString& name = values.key();
    const ElementKey* key = ElementKeys::find(name);
    // A key newer than the file's version is treated as unknown, so a version 2 file cannot use a
    // version 3 key.
    if (key && m_version >= key->sinceVersion) {
        // appliesTo points to a bool member of the kind's ElementKindInfo; null means the key
        // applies to every kind.
        if (key->appliesTo && !(e.kindInfo().*key->appliesTo))
            fail(QStringLiteral("\"%1\" does not apply to a %2 element")
                     .arg(name, TemplateFormat::elementWord(e.kind)));
        key->read(values, e);
        return;
    }
    // A band or element statement inside an open element means its end-element is missing, and it
    // is reported that way.
    if (name == QLatin1String("band") || name == QLatin1String("element"))
        fail(QStringLiteral("element \"%1\" is not closed with \"%2\"")
                 .arg(e.name, QLatin1String(TemplateFormat::EndOfElement)));
    fail(QStringLiteral("unknown element setting \"%1\"").arg(name));
}

void Parser::finish()
{
    // Checked in this order, so the first missing band in this order is the one reported.
    const BandKind order[] = {BandKind::Header, BandKind::ColumnHeader, BandKind::Detail,
                              BandKind::ColumnFooter, BandKind::Footer};
    for (BandKind kind : order)
        if (!m_seenBand[static_cast<int>(kind)])
            fail(QStringLiteral("band \"%1\" is missing").arg(TemplateFormat::bandWord(kind)));
    const ColumnSetup& c = m_layout.columns;
    // Fails when column-positions is missing, or when columns changed the count after the
    // positions. The error is placed at the columns line, or at no line when there was no columns
    // statement.
    if (!m_positionsGiven || c.positions.size() != c.count) {
        m_line = m_columnsLine;
        fail(QStringLiteral("the number of columns (%1) does not match the %2 column positions")
                 .arg(c.count)
                 .arg(m_positionsGiven ? c.positions.size() : 0));
    }
    const PageSetup& p = m_layout.page;
    const Micrometres printable = p.printableHeight();
    Micrometres bands = 0;
    // Example: heights of 20000, 10000, 30000, 10000 and 20000 sum to 90000, which must not exceed
    // printableHeight.
    for (const ReportBand& band : m_layout.bands)
        bands += band.height;
    const int detailLine = m_bandLine[static_cast<int>(BandKind::Detail)];
    // This error and the next are placed at the detail band's line.
    if (m_layout.band(BandKind::Detail).height <= 0) {
        m_line = detailLine;
        fail(QStringLiteral("the detail band's height must be above 0"));
    }
    // A page whose margins leave no printable height fails even when every band is 0 high.
    if (printable <= 0 || bands > printable) {
        m_line = detailLine;
        fail(QStringLiteral("the bands (%1 micrometres) do not fit the page's printable height "
                            "(%2 micrometres)")
                 .arg(bands)
                 .arg(printable));
    }
}

TemplateValues Parser::statementOf(const QString& key, const QStringList& values) const
{
    return TemplateValues(m_fileName, m_line, key, values);
}

} // namespace

ReportLayout read(const QString& fileName)
{
    QFile file(fileName);
    // A path that is not a regular file, whether missing or a directory, throws the not-found
    // error before any open is tried.
    if (!QFileInfo(fileName).isFile())
        throw platform::FileNotFoundError::fileNotFound(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(fileName, 0,
                            QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    // 16 MiB, checked before readAll loads the whole file into memory.
    constexpr qint64 MaxTemplateSize = 16 * 1024 * 1024;
    if (file.size() > MaxTemplateSize)
        throw TemplateError(fileName, 0, QStringLiteral("the file is too large for a template"));
    return parse(file.readAll(), fileName);
}

ReportLayout parse(const QByteArray& text, const QString& fileName)
{
    // A fresh Parser for each call, so no state carries over from one template to the next.
    return Parser(fileName).parse(text);
}

} // namespace TemplateReader

} // namespace shelvix::report
