/*
 * Converts text between Unicode and a code page through a pair of iconv converters, opened by the
 * name "CP" plus the number and held in Converters. When either converter cannot be opened, both
 * are dropped and Latin-1 is used instead. The constructor also checks whether ASCII passes
 * through unchanged both ways, which lets decode and encode copy ASCII bytes without calling
 * iconv. decode stops at the first zero byte and turns bytes it cannot convert into U+FFFD; encode
 * converts one code point at a time, so a cut at maxBytes never splits a character.
 */
#include "platform/paradox/ParadoxTextCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace shelvix::platform {

namespace {

// What iconv_open returns when it cannot convert: (iconv_t)-1, by iconv's own definition.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)

} // namespace

struct ParadoxTextCodec::Converters
{
    iconv_t toUnicode = NoConverter;
    iconv_t fromUnicode = NoConverter;
    bool asciiSame = false; // characters 1 to 127 are the same bytes in the code page

    // Whether the code page keeps ASCII as it is, both ways (true of the DOS and Windows ones).
    bool probeAscii() const
    {
        // Bytes 1 to 127; zero is left out, since it ends the text in a field.
        char ascii[127];
        for (int i = 0; i < 127; ++i)
            ascii[i] = char(i + 1);
        const auto same = [&ascii](iconv_t converter) {
            // Four output bytes per input byte leave room for any multi-byte result, so E2BIG
            // cannot fail the probe.
            char converted[sizeof ascii * 4];
            char* in = ascii;
            size_t inLeft = sizeof ascii;
            char* out = converted;
            size_t outLeft = sizeof converted;
            // The state is reset before and after, so the probe leaves the converter in its
            // initial state for decode and encode.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            // The second call, with no input, flushes any shift sequence still pending.
            const bool done = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                              iconv(converter, nullptr, nullptr, &out, &outLeft) != size_t(-1);
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            return done && out - converted == qsizetype(sizeof ascii) &&
                   std::memcmp(converted, ascii, sizeof ascii) == 0;
        };
        return same(fromUnicode) && same(toUnicode);
    }

    bool valid() const { return toUnicode != NoConverter && fromUnicode != NoConverter; }
    ~Converters()
    {
        if (toUnicode != NoConverter)
            iconv_close(toUnicode);
        if (fromUnicode != NoConverter)
            iconv_close(fromUnicode);
    }
};

ParadoxTextCodec::ParadoxTextCodec(int codePage)
    : m_codePage(codePage), m_converters(std::make_unique<Converters>())
{
    // Single-byte Latin-1 needs no converter; every other code page goes through iconv.
    if (codePage <= 0 || codePage == 28591)
        return;
    const QByteArray name = "CP" + QByteArray::number(codePage);
    m_converters->toUnicode = iconv_open("UTF-8", name.constData());
    m_converters->fromUnicode = iconv_open(name.constData(), "UTF-8");
    // When only one converter opened, the fresh Converters closes it through the old one's
    // destructor, and valid() becomes false for both directions.
    if (!m_converters->valid())
        m_converters = std::make_unique<Converters>();
    else
        m_converters->asciiSame = m_converters->probeAscii();
}

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

ParadoxTextCodec::~ParadoxTextCodec() = default;

QString ParadoxTextCodec::decode(QByteArrayView bytes) const
{
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes = bytes.first(end);
    if (bytes.isEmpty())
        return {};
    if (!m_converters->valid() || (m_converters->asciiSame && isAscii(bytes)))
        return QString::fromLatin1(bytes);

    // Each input byte can become at most four UTF-8 bytes, plus slack; for example, 10 bytes get a
    // 48-byte buffer.
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    iconv(m_converters->toUnicode, nullptr, nullptr, nullptr, nullptr);
    // On EILSEQ or EINVAL, one replacement character is written, the failing byte is skipped, and
    // conversion resumes after it.
    while (inLeft > 0) {
        if (iconv(m_converters->toUnicode, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        // A full buffer stops the loop, and the text converted so far is kept.
        if (errno == E2BIG)
            break;
        // An undecodable or incomplete byte shows as the replacement character.
        if (outLeft < 3)
            break;
        *outPtr++ = char(0xEF);
        *outPtr++ = char(0xBF);
        *outPtr++ = char(0xBD);
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    out.truncate(outPtr - out.data());
    return QString::fromUtf8(out);
}

QByteArray ParadoxTextCodec::encode(const QString& text, int maxBytes) const
{
    QByteArray out;
    if (maxBytes <= 0 || text.isEmpty())
        return out;
    out.reserve(maxBytes);
    if (!m_converters->valid()) {
        for (const QChar c : text) {
            if (out.size() >= maxBytes)
                break;
            // Without converters, a character below 256 goes as its own byte; zero and every other
            // character become '?'.
            out.append(c.unicode() < 256 && c.unicode() != 0 ? char(c.unicode()) : '?');
        }
        return out;
    }
    // One character (code point) at a time, so the cut never falls inside a character.
    iconv(m_converters->fromUnicode, nullptr, nullptr, nullptr, nullptr);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text.at(i).unicode();
        if (m_converters->asciiSame && unit > 0 && unit < 0x80) {
            // Every character ends in the converter's initial state, so ASCII goes as it is.
            if (out.size() >= maxBytes)
                break;
            out.append(char(unit));
            ++i;
            continue;
        }
        // A surrogate pair is taken as two units so the code point is converted whole; a high
        // surrogate at the end goes alone.
        const qsizetype step = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QByteArray utf8 = QStringView(text).mid(i, step).toUtf8();
        i += step;
        char encoded[16];
        char* in = utf8.data();
        size_t inLeft = size_t(utf8.size());
        char* outPtr = encoded;
        size_t outLeft = sizeof encoded;
        size_t result = iconv(m_converters->fromUnicode, &in, &inLeft, &outPtr, &outLeft);
        if (result != size_t(-1))
            result = iconv(m_converters->fromUnicode, nullptr, nullptr, &outPtr, &outLeft);
        qsizetype length = outPtr - encoded;
        // A failure, an empty result or a zero byte in the output resets the converter and writes
        // '?' instead.
        if (result == size_t(-1) || length == 0 || memchr(encoded, 0, size_t(length))) {
            iconv(m_converters->fromUnicode, nullptr, nullptr, nullptr, nullptr);
            encoded[0] = '?';
            length = 1;
        }
        // A character that does not fit ends the text; for example, with maxBytes 5, 4 bytes
        // written and a 2-byte character next, the output stays at 4 bytes.
        if (out.size() + length > maxBytes)
            break;
        out.append(encoded, length);
    }
    return out;
}

} // namespace shelvix::platform
