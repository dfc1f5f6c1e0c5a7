/*
 * Sets the application-wide caption, direction, fonts and Persian texts for Qt's own widgets.
 * setupProgramLook needs the application object to exist, as the program folder and the
 * translators' owner come from it.
 */
#include "programlook.h"

#include "programfonts.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

QString programCaption()
{
    return u"حقوق و دستمزد مبتني بر اکسل"_s;
}

QString loadQtTranslation(const QString &programFolder)
{
    // The Windows package ships the file beside the program; on Linux Qt's
    // own folder has it (qt6-translations-l10n).
    const QStringList folders{QDir(programFolder).filePath(u"translations"_s),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString &folder : folders) {
        // Qt keeps only a pointer to an installed translator, so the application owns it. The
        // first folder that loads wins, and an empty path means neither did.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(u"qtbase_fa.qm"_s, folder) && QCoreApplication::installTranslator(translator))
            return translator->filePath();
        delete translator;
    }
    return {};
}

void setupProgramLook()
{
    QApplication::setApplicationDisplayName(programCaption());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    useTahomaEverywhere();
    loadQtTranslation(QCoreApplication::applicationDirPath());
}
