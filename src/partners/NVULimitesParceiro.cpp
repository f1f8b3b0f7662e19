/*
 * Applies the editing rules of the limit grid and its carrier grid to the cached data sets of
 * TdmParceiro. TLimitesParceiro hooks the insert, delete and post events, so an Append or Delete
 * started by its public methods runs the defaults, the refusals and the queueing inside the data
 * set's own call. Deleted stored rows leave only their keys in the two queues of the form. The
 * carrier grid depends on FiltraPortadores having been run for the current limit, because deleting
 * a limit looks only at the carriers then shown. ValidaPortadores stands apart and walks the
 * carriers of the whole partner.
 */
#include "partners/NVULimitesParceiro.h"

#include "foundation/NVUMensagens.h"
#include "partners/NVUCamposParceiro.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QSet>

using namespace CamposParceiro;

namespace {

const QString QuebraLinha = QStringLiteral("\n\r");
const QString Aviso = QStringLiteral("Aviso");
// the branch of a carrier row added on the form (a stored row keeps the branch it was read with)
const QString FilialNova = QStringLiteral("--");

void mostraMensagem(const QString& texto) {
    Dialogs().MessageDlg(texto, QString(), TMsgDlgType::mtInformation, mbOK);
}

} // namespace

QString RecusaDireitosLimite(bool Permissao45, bool Permissao159) {
    if (!Permissao45) return QStringLiteral("Usuário sem permissão 45-Altera Limite de C/C.");
    if (!Permissao159)
        return QStringLiteral("Usuário sem permissão 159-Alterar Dados Financeiros e de Conta Corrente.");
    return QString();
}

QString ValidaPortadores(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI,
                         const TTextosPortador& Textos) {
    TQuery& itens = dm.qr_limxfil;
    if (!itens.Active()) return QString();
    // A row still being typed is posted first, so that the walk reads its values and leaves no
    // open edit behind.
    if (EmEdicao(itens)) itens.Post();
    const auto textoFilial = [&](const QString& codfil) {
        return Textos.Filial ? Textos.Filial(codfil) : codfil;
    };
    const auto textoPortador = [&](const QVariant& codcob) {
        return Textos.Portador ? Textos.Portador(codcob) : codcob.toString();
    };
    QString mensagem;
    const auto linha = [&](const QString& texto) {
        if (!mensagem.isEmpty()) mensagem += QuebraLinha;
        mensagem += texto;
    };
    QSet<QString> filiais;
    int tipoComFalha = -1;

    // The filter shows one limit type, but a branch may be taken only once across the types of the
    // partner: branch 01 under type 1 and again under type 2 is a duplicate that only an
    // unfiltered walk finds. Filter state and position are kept here to be put back afterwards.
    const bool filtrado = itens.Filtered();
    const TBookmark marca = itens.GetBookmark();
    // Keeps the bound grids from following the walk; it has to be paired with the EnableControls
    // below.
    itens.DisableControls();
    itens.SetFiltered(false);
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (Campo(itens, "CODCLI")->AsString() != CODCLI || Campo(itens, "FILCLI")->AsString() != FILCLI)
            continue;
        const QString codfil = Campo(itens, "CODFIL")->AsString().trimmed();
        const QVariant codcob = Campo(itens, "CODCOB")->Value();
        // The branch the row was read with. Read as 01 and now 02, the row is refused as moved;
        // the mark of a new row, or an empty value, lets the branch be chosen freely.
        const QString consultada = Campo(itens, "FILIALCONSULTA")->AsString().trimmed();
        // Taken as faulty until the last branch of the chain clears it. The chain stops at the
        // first fault, so a row gives at most one message.
        bool falha = true;
        if (codfil.isEmpty())
            mensagem += QStringLiteral("Informe a filial do portador! (") + textoPortador(codcob) +
                        QStringLiteral(").");
        else if (Vazio(Campo(itens, "CODCOB")))
            mensagem += QStringLiteral("Informe o portador da filial! (") + textoFilial(codfil) +
                        QStringLiteral(").");
        else if (filiais.contains(codfil))
            linha(QStringLiteral("Não é possível ter mais de um portador (Limites da C/C) por filial! (") +
                  textoPortador(codcob) + QStringLiteral(")."));
        else if (!consultada.isEmpty() && consultada != FilialNova && consultada != codfil)
            linha(QStringLiteral("Não é possível alterar filial do portador! (") + textoFilial(codfil) +
                  QStringLiteral(" - ") + textoPortador(codcob) + QStringLiteral(")."));
        else
            falha = false;
        // Overwritten by each faulty row, so the last one decides where the limit grid ends up; -1
        // means no fault.
        if (falha) tipoComFalha = Campo(itens, "TIPCCC")->AsInteger();
        // A row refused for having moved still claims its new branch, so a later row on that
        // branch is reported as a duplicate.
        if (!codfil.isEmpty() && !Vazio(Campo(itens, "CODCOB"))) filiais.insert(codfil);
    }
    // The filter goes back before the position, and the bookmark is tested before it is used.
    itens.SetFiltered(filtrado);
    if (itens.BookmarkValid(marca)) itens.GotoBookmark(marca);
    itens.EnableControls();
    if (tipoComFalha >= 0 && dm.qrlim.Active()) dm.qrlim.Locate(QStringLiteral("TIPCCC"), tipoComFalha);
    return mensagem;
}

// The handlers capture this and the members are references, so the data module and both queues
// must outlive the object. Assigning the events replaces whatever handlers they held, so only one
// such object can serve a data module at a time.
TLimitesParceiro::TLimitesParceiro(TdmParceiro& dm, std::vector<TChavePortador>& Limites,
                                   std::vector<TChaveItemPortador>& Itens)
    : dm_(dm), limites_(Limites), itens_(Itens) {
    dm_.qrlim.AfterInsert = [this](TDataSet*) { NovoLimite(); };
    dm_.qrlim.BeforeDelete = [this](TDataSet*) { AntesExcluirLimite(); };
    dm_.qrlim.AfterPost = [this](TDataSet* ds) {
        dm_.VerificaDuplicidade(*ds, {QStringLiteral("TIPCCC")}, {QStringLiteral("LIMCCC")},
                                QStringLiteral("Limite de c/c"));
    };
    dm_.qr_limxfil.AfterInsert = [this](TDataSet*) { NovoPortador(); };
    dm_.qr_limxfil.BeforeDelete = [this](TDataSet*) { AntesExcluirPortador(); };
}

// Without this the data sets, which live on, would call handlers that point to a destroyed object.
TLimitesParceiro::~TLimitesParceiro() {
    for (TDataSet::Event* e : {&dm_.qrlim.AfterInsert, &dm_.qrlim.BeforeDelete, &dm_.qrlim.AfterPost,
                               &dm_.qr_limxfil.AfterInsert, &dm_.qr_limxfil.BeforeDelete})
        *e = nullptr;
}

bool TLimitesParceiro::LimiteIdentificado() const {
    const TQuery& lim = dm_.qrlim;
    if (!lim.Active() || lim.IsEmpty()) return false;
    // The type only has to be non-null, so type 0 counts as identified, while branch and code must
    // also not be empty.
    return !Vazio(Campo(lim, "FILCLI")) && !Vazio(Campo(lim, "CODCLI")) && !Campo(lim, "TIPCCC")->IsNull();
}

void TLimitesParceiro::IncluiLimite() {
    // Append fires AfterInsert, so the defaults of NovoLimite are in place when this returns.
    if (dm_.qrlim.Active()) dm_.qrlim.Append();
}

// Runs while the new row is in insert state, which is what lets EscolhePlano and EscolheEndereco
// past their edit check. TIPCCC gets no default, so the row is not identified, and takes no
// carriers, until a type is chosen.
void TLimitesParceiro::NovoLimite() {
    TQuery& lim = dm_.qrlim;
    const TQuery& cli = dm_.Clientes;
    Campo(lim, "FILCLI")->SetAsString(Campo(cli, "FILCLI")->AsString());
    Campo(lim, "CODCLI")->SetAsString(CodigoParceiro(Campo(cli, "CODCLI")->AsString()));
    Campo(lim, "VSALDO")->SetAsFloat(0);
    Campo(lim, "LIMCCC")->SetAsFloat(0);
    Campo(lim, "FATEND")->SetAsString(QStringLiteral("F"));
    TQuery& planos = dm_.Planos;
    // The plans are opened on first need and their first row is the default. This moves the cursor
    // of Planos.
    if (!planos.Active()) planos.Open();
    if (!planos.IsEmpty()) {
        planos.First();
        EscolhePlano(Campo(planos, "FILPGT")->AsString(), Campo(planos, "CODPGT")->AsString(),
                     Campo(planos, "APEPGT")->AsString());
    }
    const TQuery& end = dm_.Enderecos;
    if (end.Active() && end.RecordCount() > 0) {
        // Reads row 0 by index, so the first address is the default whichever address is current.
        const auto valor = [&](const char* c) { return end.ValueAt(0, Campo(end, c)); };
        QString desend = valor("DESEND").toString();
        if (valor("SIGNAT").toInt() < 0) desend += QStringLiteral(" --> Desativado");
        EscolheEndereco(valor("CODFIL").toString(), valor("NUMEND").toInt(), desend, valor("TIPEND"));
    }
}

bool TLimitesParceiro::ExcluiLimite() {
    TQuery& lim = dm_.qrlim;
    TQuery& itens = dm_.qr_limxfil;
    // Sees the carriers through the current filter, so it answers for this limit only while
    // FiltraPortadores is up to date.
    if (itens.Active() && !itens.IsEmpty()) {
        Mensagem(QStringLiteral("Para excluir o limite primeiro exclua os seus portadores!"), Aviso, 1);
        return false;
    }
    if (!lim.Active() || lim.IsEmpty()) return false;
    // Delete calls AntesExcluirLimite, whose Abort arrives here as EAbort and becomes a plain
    // false; other exceptions pass through to the caller.
    try {
        lim.Delete();
    } catch (const EAbort&) {
        return false;
    }
    // Another limit, or none, is current now, so the carrier filter must be rebuilt from it.
    FiltraPortadores();
    return true;
}

// Runs before the row is removed, the last moment its key can be read. The account query is closed
// before its parameters change, so that it opens again with this limit's key.
void TLimitesParceiro::AntesExcluirLimite() {
    TQuery& lim = dm_.qrlim;
    TQuery& ccc = dm_.qrccc;
    ccc.Close();
    ccc.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Campo(lim, "FILCLI")->AsString());
    ccc.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Campo(lim, "CODCLI")->AsString());
    ccc.ParamByName(QStringLiteral("TIPCCC"))->SetAsInteger(Campo(lim, "TIPCCC")->AsInteger());
    ccc.Open();
    const bool existe = !ccc.IsEmpty();
    ccc.Close();
    if (existe) {
        mostraMensagem(QStringLiteral("Não é possível apagar!"));
        // Abort raises EAbort, which stops the Delete under way before the key is queued.
        Abort();
    }
    // a row added since the load is only dropped; a stored one is deleted by the save
    if (lim.UpdateStatus() != TUpdateStatus::usInserted && lim.State() != TDataSetState::dsInsert)
        limites_.push_back({Campo(lim, "FILCLI")->AsString(), Campo(lim, "CODCLI")->AsString(),
                            Campo(lim, "TIPCCC")->AsInteger()});
}

bool TLimitesParceiro::EscolheTipo(int CODTAB, const QString& DESCCC) {
    TQuery& lim = dm_.qrlim;
    if (!lim.Active() || lim.IsEmpty()) return false;
    // A row still in insert state passes whatever EDITAR holds; otherwise only the value N fixes
    // the type.
    if (lim.State() != TDataSetState::dsInsert && Campo(lim, "EDITAR")->AsString() == QLatin1String("N")) {
        Mensagem(QStringLiteral("Este campo não pode ser alterado!"), QStringLiteral("Erro"), 0);
        lim.Cancel();
        return false;
    }
    Edita(lim);
    Campo(lim, "TIPCCC")->SetAsInteger(CODTAB);
    Campo(lim, "DESCCC")->SetAsString(DESCCC);
    return true;
}

void TLimitesParceiro::EscolhePlano(const QString& FILPGT, const QString& CODPGT, const QString& APEPGT) {
    TQuery& lim = dm_.qrlim;
    // Does nothing unless the row is already being edited or inserted, unlike EscolhePortador,
    // which starts the edit itself.
    if (!EmEdicao(lim)) return;
    Campo(lim, "FILPGT")->SetAsString(FILPGT);
    Campo(lim, "CODPGT")->SetAsString(CODPGT);
    Campo(lim, "APEPGT")->SetAsString(APEPGT);
}

void TLimitesParceiro::EscolheEndereco(const QString& CODFIL, int NUMEND, const QString& DESEND,
                                       const QVariant& TIPEND) {
    TQuery& lim = dm_.qrlim;
    // Same condition as for the plan: a choice made while the row is only browsed is dropped
    // without a message.
    if (!EmEdicao(lim)) return;
    Campo(lim, "FILCOB")->SetAsString(CODFIL);
    Campo(lim, "ENDCOB")->SetAsInteger(NUMEND);
    Campo(lim, "DESEND")->SetAsString(DESEND);
    Campo(lim, "TIPEND")->SetValue(TIPEND);
}

void TLimitesParceiro::EscolhePortador(const QString& TIPCOB, int CODTAB, const QString& DESCOB) {
    TQuery& lim = dm_.qrlim;
    if (!lim.Active() || lim.IsEmpty()) return;
    Edita(lim);
    Campo(lim, "CODCOB")->SetAsInteger(CODTAB);
    Campo(lim, "TIPCOB")->SetAsString(TIPCOB);
    Campo(lim, "DESCOB")->SetAsString(DESCOB);
}

void TLimitesParceiro::ConfereDesconto() {
    TQuery& lim = dm_.qrlim;
    if (!lim.Active() || lim.IsEmpty()) return;
    TField* descon = Campo(lim, "DESCON");
    // A surcharge left empty stays null and is not turned into 0.
    if (descon->IsNull()) return;
    // compared in hundredths, so 99.99 typed is never taken for more
    const qint64 centesimos = qRound64(descon->AsFloat() * 100);
    QString texto;
    if (centesimos > 9999)
        texto = QStringLiteral("O valor máximo para desconto é 99,99");
    else if (centesimos < -9999)
        texto = QStringLiteral("O valor mínimo para desconto é -99,99");
    if (texto.isEmpty()) return;
    mostraMensagem(texto);
    Edita(lim);
    descon->SetAsFloat(0);
}

// Has to be run again whenever the current limit or its key changes, since the filter text holds
// the values of the moment.
void TLimitesParceiro::FiltraPortadores() {
    TQuery& lim = dm_.qrlim;
    TQuery& itens = dm_.qr_limxfil;
    if (!itens.Active()) return;
    if (!lim.Active() || lim.IsEmpty() || !LimiteIdentificado()) {
        // nothing to show without an identified limit
        itens.SetFilter(QStringLiteral("FILCLI=''"));
        itens.SetFiltered(true);
        return;
    }
    // Type 3 of partner 01/000123 gives TIPCCC = 3 AND CODCLI = '000123' AND FILCLI = '01'.
    itens.SetFilter(QStringLiteral(" TIPCCC = ") + QString::number(Campo(lim, "TIPCCC")->AsInteger()) +
                    QStringLiteral(" AND CODCLI = ") + QuotedStr(Campo(lim, "CODCLI")->AsString()) +
                    QStringLiteral(" AND FILCLI = ") + QuotedStr(Campo(lim, "FILCLI")->AsString()));
    itens.SetFiltered(true);
}

void TLimitesParceiro::IncluiPortador() {
    // The limit must be identified because NovoPortador copies its key into the new row.
    if (dm_.qr_limxfil.Active() && LimiteIdentificado()) dm_.qr_limxfil.Append();
}

void TLimitesParceiro::NovoPortador() {
    TQuery& itens = dm_.qr_limxfil;
    const TQuery& lim = dm_.qrlim;
    // This mark tells ValidaPortadores that the branch may still change and AntesExcluirPortador
    // that no stored row needs deleting.
    Campo(itens, "FILIALCONSULTA")->SetAsString(FilialNova);
    // The partner's own branch is only a proposal; a second carrier of the partner needs another
    // one to pass ValidaPortadores.
    Campo(itens, "CODFIL")->SetAsString(Campo(lim, "FILCLI")->AsString());
    for (const char* c : {"FILCLI", "CODCLI", "TIPCCC"})
        Campo(itens, c)->SetValue(Campo(lim, c)->Value());
}

void TLimitesParceiro::ExcluiPortador() {
    TQuery& itens = dm_.qr_limxfil;
    // Delete fires AntesExcluirPortador, which queues the key of a stored row first.
    if (itens.Active() && !itens.IsEmpty()) itens.Delete();
}

void TLimitesParceiro::AntesExcluirPortador() {
    TQuery& itens = dm_.qr_limxfil;
    const QString consultada = Campo(itens, "FILIALCONSULTA")->AsString();
    // only a stored row needs its delete: one added since the load is just dropped
    if (consultada == FilialNova || itens.State() == TDataSetState::dsInsert) return;
    // The key queued is the branch as read, since CODFIL may have been edited: a row read as 01
    // and changed to 02 must be deleted as 01. CODFIL serves only when no read branch is known.
    itens_.push_back({consultada.isEmpty() ? Campo(itens, "CODFIL")->AsString() : consultada,
                      Campo(itens, "SEQUEN")->AsString()});
}

bool TLimitesParceiro::EscolheFaturamento(const QString& GLOBAL) {
    TQuery& cli = dm_.Clientes;
    // Without a partner record nothing is written and the choice is not refused.
    if (!cli.Active() || cli.IsEmpty()) return true;
    Edita(cli);
    Campo(cli, "GLOBAL")->SetAsString(GLOBAL);
    // Both halves of the linked partner's key are needed; one alone still falls back to I.
    if (GLOBAL != QLatin1String("G") || (!Campo(cli, "FILVIN")->IsNull() && !Campo(cli, "CODVIN")->IsNull()))
        return true;
    Mensagem(
        QStringLiteral("Para utilizar essa opção, deve-se informar na guia Financeiro a opção Vinculado a."),
        QStringLiteral("Erro."), 0);
    Campo(cli, "GLOBAL")->SetAsString(QStringLiteral("I"));
    return false;
}
