#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace shelvix::manual {

// A program's manual as data. The program prints its --help text from it, and the build writes
// the installed manual page NAME(1) from the same object (the hidden option --man), so the two
// never disagree.
struct ManPage
{
    // A tagged paragraph: an option, a command, a file, an exit code or an example.
    struct Entry
    {
        Entry(QString term, QString text, QString brief = QString())
            : term(std::move(term)), text(std::move(text)), brief(std::move(brief))
        {
        }

        QString term; // upper-case words in it (DIR, FILE) are argument names, set in italics
        QString text;
        QString brief; // what --help prints instead of text, when not empty
    };

    struct Section
    {
        QString title; // "OPTIONS", "EXIT STATUS"...
        QStringList paragraphs;
        QList<Entry> entries; // after the paragraphs
        bool inHelp = false;  // also printed by --help
    };

    QString name;         // the program, e.g. "shelvix-tool"
    QString summary;      // the NAME line after the dash
    QStringList synopsis; // argument lines, each after the program's name
    QList<Section> sections;

    // The --help text: usage lines, the sections marked inHelp, and where the full manual is.
    QString helpText() const;

    // The manual page in roff (man(7) macros), section 1.
    QString roff(const QString& version) const;
};

} // namespace shelvix::manual
