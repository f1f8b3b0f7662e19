#pragma once
// Opens a link or a file with the desktop's own program (browser, viewer). Tests replace the
// opener so nothing is launched.

#include <QString>
#include <functional>

bool AbreNoDesktop(const QString& enderecoOuArquivo);
// Replaces the opener; an empty function restores the desktop's.
void DefineAbridorDesktop(std::function<bool(const QString&)> abridor);
