#pragma once
// General functions: numeric field formats, text search and replacement, folders and files,
// values handed from one screen to the next, small database look-ups and dataset helpers.
// The look-ups run on the BDE session's first database (the main window's `DBGeral`).

#include "foundation/QKUFNGER.h"
#include "platform/Connection.h"
#include "platform/Paths.h"

#include <QStringList>
#include <cstdint>
#include <initializer_list>

class QObject;
class QCoreApplication;
class QWidget;

// ---- numeric fields ----

// Display format and bounds of a numeric field of Precisao digits, Escala of them decimals;
// nothing happens when Precisao is 0.
void FormataCampoNumerico(TField* Campo, std::uint8_t Precisao, std::uint8_t Escala,
                          bool PermiteNegativo = false, std::uint8_t EscalaExibicao = 0);

// ---- text ----

QString SubstituiTudo(const QString& Texto, const QString& Antigo, const QString& Novo, bool IgnoraCaixa);
QString ZerosEsquerda(std::uint32_t Numero, int Tamanho);
int PosicaoTexto(const QString& Texto, const QString& Procura);
// Forward from Inicio (1-based) when it is above 0; backward search when 0 or below.
int PosicaoAPartirDe(const QString& Texto, const QString& Procura, int Inicio);
bool InteiroNaLista(std::initializer_list<int> Lista, int Valor);

// ---- folders, files and the operating system ----

// Creates each missing folder of the path; the result of the last creation, or true when
// nothing was missing; false for an empty path.
bool CriaDiretorios(const QString& Caminho);
// The private work folder of the old database engine ("Paradox/" + program name under the
// temporary folder), created and cleared of the lock and work files of earlier runs.
bool ConfiguraDiretorioPrivadoBDE();
QString PastaPrivadaBDE();
// Creates an empty file "$<n>.DB" in the temporary folder and returns its name; on failure
// shows a message and returns an empty text.
QString CriaTabelaTemporaria();
// TT_CFG.RBPATH, or the executable's folder when it is empty or cannot be read.
QString PastaRelatorios();
// The folder of a print action's report (Entrada "key=sub-folder"; Escolhido the chosen template).
QString CaminhoRelatorio(const QString& Entrada, const QString& Escolhido);
void AbreArquivo(const QString& Arquivo, QWidget* Janela = nullptr);
// The plain text of an RTF text, each line followed by CR LF; a blank text comes back unchanged.
QString RTFParaTexto(const QString& Texto, QWidget* Form = nullptr);
QString UsuarioWindows();
QString NomeComputador();
// Processes events until Milissegundos have passed on the program's clock or the program closes.
void Aguarda(unsigned Milissegundos);
// The first object owned by the application (top-level windows and the application's own
// children) whose name equals Nome ignoring case (nv_foundation_ui).
QObject* BuscaComponente(QCoreApplication* Aplicacao, const QString& Nome);

// ---- values handed to the next screen ----

void DefineParametroTela(const QString& Texto);
QString LeParametroTela();
void DefineParceiroSelecionado(const QString& Filial, const QString& Codigo);
QString FilialParceiroSelecionado();
QString CodigoParceiroSelecionado();
// Nothing sets the selected invoice: these are always empty.
QString FilialNotaSelecionada();
QString SerieNotaSelecionada();
QString ECFNotaSelecionada();
QString NumeroNotaSelecionada();

// ---- database look-ups ----

bool ExisteFuncionalidade(const QString& Nome);
int ReleaseBase();
QString TextoBase();
bool BancoDisponivel();
int CodigoParceiroLivre(TUniConnection* Conexao, const QString& Filial);

// ---- datasets and combos ----

// One line per field: name;value;T|F (read-only);
QStringList ListaCamposRegistro(TDataSet* DataSet);
// The description of the combo item ("description<TAB>code") whose code is Codigo.
QString DescricaoItemCombo(const QString& Codigo, const QStringList& Itens);
