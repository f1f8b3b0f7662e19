#pragma once
// The services dialog of a line, reached without the widgets: the window's layer installs it,
// tests install a scripted one. It gets the descriptions of the services to show marked and
// answers the chosen services (FILMAT followed by CODMAT of each); false when it was cancelled.
// While none is installed the services button shows nothing and changes nothing.

#include <QStringList>
#include <functional>

using TDialogoServicos = std::function<bool(const QStringList& Marcados, QStringList& Escolhidos)>;

inline TDialogoServicos& DialogoServicos() {
    static TDialogoServicos dialogo;
    return dialogo;
}
