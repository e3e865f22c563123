#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace shelvix::platform {

// Converts Alpha text between the program's Unicode strings and the table's code page (the DOS or
// Windows code page number the table header names, e.g. 437, 850, 1252). A code page the system
// cannot convert falls back to Latin-1. Characters the code page cannot hold become '?'.
class ParadoxTextCodec
{
public:
    explicit ParadoxTextCodec(int codePage);
    ~ParadoxTextCodec();
    ParadoxTextCodec(const ParadoxTextCodec&) = delete;
    ParadoxTextCodec& operator=(const ParadoxTextCodec&) = delete;

    int codePage() const { return m_codePage; }

    // Decodes the bytes up to the first zero byte.
    QString decode(QByteArrayView bytes) const;
    // Encodes the text and cuts it to at most maxBytes bytes without splitting a character.
    QByteArray encode(const QString& text, int maxBytes) const;

private:
    struct Converters;
    int m_codePage;
    std::unique_ptr<Converters> m_converters;
};

} // namespace shelvix::platform
