#pragma once
// The registries through which the subsystems plug their screens into the shell: the screens
// opened by name, the forms and data modules the start-up creates (in its own fixed order), the
// dialogs it creates through the main window, and the data sets each form or data module owns,
// which receive the database-error hooks.

#include "platform/DB.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QObject;
class QWidget;

// Creates a screen (a top-level widget whose object name is the form name, "frmOrder").
using TFabricaTela = std::function<QWidget*()>;
// Creates a form or data module (a data module is a QObject owned by the application); it may
// answer null for a unit that keeps its instance itself.
using TFabricaObjeto = std::function<QObject*()>;

struct TTelaRegistrada {
    QString Nome; // lower case
    TFabricaTela Fabrica;
    bool MDI = true;             // opened as a child of the main window
    bool EditorNaCriacao = true; // the grid editor button is installed when it is created
};

// A screen the form opener knows; the name is compared in lower case. A second registration of
// a name replaces the first.
void RegistraTela(const QString& Nome, TFabricaTela Fabrica, bool MDI = true, bool EditorNaCriacao = true);
const TTelaRegistrada* TelaRegistrada(const QString& Nome);
void RemoveRegistroTela(const QString& Nome);

// A form or data module of the start-up's creation sequence, by class name ("TdmOrder").
void RegistraCriacaoInicial(const QString& Classe, TFabricaObjeto Fabrica);
TFabricaObjeto FabricaInicial(const QString& Classe);
// The classes registered for the creation sequence, in registration order.
QStringList ClassesIniciais();
// A dialog the start-up creates through the main window's CriaForm ("TfrmAchaPar").
void RegistraDialogoInicial(const QString& Classe, TFabricaTela Fabrica);
TFabricaTela FabricaDialogoInicial(const QString& Classe);
QStringList DialogosRegistrados();
// Forgets every registration of the three kinds above (tests).
void LimpaRegistrosTelas();

// The data sets a form, frame or data module owns; registered by its constructor.
void RegistraDataSets(QObject* Dono, std::initializer_list<TDataSet*> DataSets);
// The data sets of the object and, when asked, of every object inside it.
std::vector<TDataSet*> DataSetsDe(const QObject* Dono, bool IncluiFilhos = true);
