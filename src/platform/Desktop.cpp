/*
 * Hands a link or local path to the desktop, unless a replacement opener is set; a function-local
 * static holds it for both functions.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
std::function<bool(const QString&)>& abridor() {
    static std::function<bool(const QString&)> f;
    return f;
}
} // namespace

bool AbreNoDesktop(const QString& alvo) {
    if (abridor()) return abridor()(alvo);
    QUrl url = QUrl::fromUserInput(alvo, QString(), QUrl::AssumeLocalFile);
    // An existing path is opened as a file, even where its name reads like a web address.
    if (QFileInfo::exists(alvo)) url = QUrl::fromLocalFile(alvo);
    return QDesktopServices::openUrl(url);
}

void DefineAbridorDesktop(std::function<bool(const QString&)> f) {
    abridor() = std::move(f);
}
