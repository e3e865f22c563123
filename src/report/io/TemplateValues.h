#pragma once

#include "report/model/ColorRef.h"
#include "report/model/Micrometres.h"

#include <QString>
#include <QStringList>

namespace shelvix::report {

// The values of one statement of a template as the reader takes them: counted, and read as
// lengths, numbers, switches and colours, each failing with the file and line's TemplateError.
class TemplateValues
{
public:
    TemplateValues(const QString& fileName, int line, QString key, QStringList values);

    const QString& key() const { return m_key; }
    const QStringList& all() const { return m_values; }
    int size() const { return static_cast<int>(m_values.size()); }
    const QString& operator[](int i) const { return m_values[i]; }

    [[noreturn]] void fail(const QString& problem) const;
    void expectCount(int count) const;
    // The statement's only value.
    const QString& one() const;

    Micrometres length(const QString& what, const QString& text, int minimum = 0) const;
    int integer(const QString& what, const QString& text, int minimum, int maximum) const;
    bool onOff(const QString& text) const;
    double fontSize(const QString& text) const;
    ColorRef colour(const QString& text) const;

private:
    const QString& m_fileName;
    int m_line;
    QString m_key;
    QStringList m_values;
};

} // namespace shelvix::report
