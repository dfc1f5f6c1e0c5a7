#include "update/replacementscript.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isSpecial(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || u"\"%!^&|<>"_s.contains(c);
}

// A relative name with no way out of the folder it is joined to.
bool staysInside(const QString &name)
{
    const QString n = QString(name).replace(u'\\', u'/');
    if (n.startsWith(u'/') || n.contains(u':'))
        return false;
    for (const QString &part : n.split(u'/')) {
        if (part == u".."_s)
            return false;
    }
    return true;
}

QString windowsPath(QString path)
{
    return path.replace(u'/', u'\\');
}

QString quoted(const QString &path)
{
    return u'"' + path + u'"';
}

// A shell word that the shell takes literally, whatever it holds.
QString shellQuoted(const QString &path)
{
    return u'\'' + QString(path).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

// The target folder of an entry, with its trailing separator.
QString targetFolder(const CopyEntry &e, const QString &programFolder, QChar separator)
{
    return e.folder.isEmpty() ? programFolder : programFolder + e.folder + separator;
}

} // namespace

namespace ReplacementScript {

QList<CopyEntry> parse(const QByteArray &text)
{
    QList<CopyEntry> entries;
    const QString all = QStringDecoder(QStringDecoder::System).decode(text);
    for (QString line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype comma = line.indexOf(u',');
        entries << (comma < 0 ? CopyEntry{{}, line} : CopyEntry{line.left(comma), line.mid(comma + 1)});
    }
    return entries;
}

QString refusal(const CopyEntry &e)
{
    if (std::any_of(e.folder.begin(), e.folder.end(), isSpecial) ||
        std::any_of(e.file.begin(), e.file.end(), isSpecial))
        return u"نام نويسه اي دارد که در اسکريپت بروز رساني مجاز نيست"_s;
    if (e.file.isEmpty())
        return u"نام فايل خالي است"_s;
    if (!staysInside(e.folder) || !staysInside(e.file))
        return u"بيرون از پوشه نرم افزار قرار مي گيرد"_s;
    if (e.file.contains(u'*') || e.file.contains(u'?') || e.folder.contains(u'*') || e.folder.contains(u'?'))
        return u"نويسه عام (* يا ?) دارد"_s;
    // The database is changed by the update's SQL, never replaced by a file.
    const QString whole = QString(e.folder.isEmpty() ? e.file : e.folder + u'/' + e.file).replace(u'\\', u'/');
    if (QDir::cleanPath(whole).compare(u"payroll.db"_s, Qt::CaseInsensitive) == 0)
        return u"پايگاه داده payroll.db با فايل جايگزين نمي شود"_s;
    return {};
}

QByteArray batch(const QList<CopyEntry> &entries, const QString &programFolder)
{
    // UTF-8 under code page 65001: cmd reads a batch file in the console's code
    // page, never the ANSI one, and Persian folder names must survive. System
    // tools by their full path, so that nothing in the current folder stands in.
    const QString p = windowsPath(programFolder);
    const QString system = u"\"%SystemRoot%\\System32\\"_s;
    QStringList lines{u"@echo off"_s, system + u"chcp.com\" 65001 >nul"_s};
    for (int n = 1; n <= entries.size(); ++n) {
        const CopyEntry &e = entries[n - 1];
        const QString target = quoted(targetFolder(e, p, u'\\') + windowsPath(e.file));
        const QString label = QString::number(n);
        // The old file stays locked until the ending program lets it go: tried
        // once a second, for two minutes at most.
        lines << u"set tries=0"_s << u":delete_file"_s + label << u"del "_s + target
              << u"if not exist "_s + target + u" goto copy_file"_s + label << u"set /a tries+=1"_s
              << u"if %tries% geq 120 goto not_replaced"_s << system + u"ping.exe\" -n 2 127.0.0.1 >nul"_s
              << u"goto delete_file"_s + label << u":copy_file"_s + label
              << u"copy "_s + quoted(p + u"temp\\"_s + windowsPath(e.file)) + u' ' + target;
    }
    const QString failedNote = quoted(p + u"update_failed.txt"_s);
    lines << quoted(p + u"payroll.exe"_s) << u"exit /b 0"_s << u":not_replaced"_s
          << u"> "_s + failedNote +
                 u" echo بروز رساني کامل نشد: يکي از فايل هاي برنامه پس از دو دقيقه هنوز باز بود و جايگزين نشد. "
                 u"همه برنامه ها را ببنديد و بروز رساني را دوباره اجرا کنيد."_s
          << u"start \"\" "_s + system + u"notepad.exe\" "_s + failedNote << quoted(p + u"payroll.exe"_s);
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

QByteArray shell(const QList<CopyEntry> &entries, const QString &programFolder, qint64 pid)
{
    QStringList lines{u"#!/bin/sh"_s, u"while kill -0 %1 2>/dev/null; do sleep 1; done"_s.arg(pid)};
    for (CopyEntry e : entries) {
        // The list is written for Windows: its folders may be parted by backslashes.
        e.folder.replace(u'\\', u'/');
        e.file.replace(u'\\', u'/');
        const QString source = shellQuoted(programFolder + u"temp/"_s + e.file);
        const QString target = shellQuoted(targetFolder(e, programFolder, u'/') + e.file);
        lines << u"i=0"_s
              << u"until cp -f %1 %2; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done"_s.arg(source, target);
    }
    lines << u"exec "_s + shellQuoted(programFolder + u"payroll"_s);
    return QStringEncoder(QStringEncoder::System).encode(lines.join(u'\n') + u'\n');
}

} // namespace ReplacementScript
