/*
 * Keeps the editing rules of a partner's commercial terms: it writes sales defaults into the open
 * partner row and fills, checks and tidies the rows of three detail data sets. The constructor
 * hangs handlers on those data sets, so a bonus or agreement passes a blank-row check before the
 * insert, gets the partner's key after it, and is deleted after the post if still blank. Due-date
 * rules get starting values on insert and a duplicate check on post. The change methods take the
 * field that changed and correct the row in place. The data module is held by reference and must
 * outlive the object, because the destructor still writes to it.
 */
#include "partners/NVUTermosParceiro.h"

#include "foundation/NVUMensagens.h"
#include "partners/NVUCamposParceiro.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/SysUtils.h"

using namespace CamposParceiro;

namespace {

const QString Aviso = QStringLiteral("Aviso");

// Guards the deletes and the partner-row writes, which need an open data set with a row to act on.
bool aberto(const TDataSet& ds) {
    return ds.Active() && !ds.IsEmpty();
}

// Stops at the first filled column; an empty column list would count as blank. The data set must
// have every listed column, since the lookup is by name.
bool todosVazios(const TDataSet& ds, const QStringList& colunas) {
    for (const QString& c : colunas)
        if (!Vazio(ds.FieldByName(c))) return false;
    return true;
}

// The columns that decide whether a bonus row is blank. FILCLI, CODCLI and TIPPAR stay out because
// the program fills them itself; with them here, an untouched row would never look blank.
const QStringList ColunasBonus{QStringLiteral("FILVEN"), QStringLiteral("CLASS1"), QStringLiteral("CLASS2"),
                               QStringLiteral("CLASS3"), QStringLiteral("CLASS4"), QStringLiteral("QTDVEN"),
                               QStringLiteral("QTDBON")};
// The same test for agreements; the partner key written by the insert handler is again left out.
const QStringList ColunasAcordo{QStringLiteral("FILVEN"), QStringLiteral("REFPRO"), QStringLiteral("DESMAT"),
                                QStringLiteral("CLASS1"), QStringLiteral("CLASS2"), QStringLiteral("CLASS3"),
                                QStringLiteral("CLASS4"), QStringLiteral("VLRVEN"), QStringLiteral("ACORDO"),
                                QStringLiteral("TIPACO")};

// A new row stands last; an insert is abandoned while the last row is still blank.
void abandonaSegundaLinhaVazia(TDataSet& ds, const QStringList& colunas) {
    // Moves to the end first, because the test reads the current row and the user may be standing
    // on another one.
    ds.Last();
    // An empty data set passes, so the first row can be added. Abort raises EAbort, which stops
    // the insert before a row is created.
    if (!ds.IsEmpty() && todosVazios(ds, colunas)) Abort();
}

void inclui(TDataSet& ds) {
    if (!ds.Active()) return;
    // The blank-row check leaves through EAbort, so that exception means "no new row" and ends
    // here quietly. Other exceptions still reach the caller.
    try {
        ds.Append();
    } catch (const EAbort&) {
    }
}

} // namespace

std::array<QString, 4> TitulosClasses(const std::array<QString, 4>& Configurados) {
    std::array<QString, 4> titulos;
    // A caption of nothing but spaces counts as missing: a blank third entry gives "Classe 3". A
    // filled caption is returned as configured, untrimmed.
    for (size_t i = 0; i < titulos.size(); ++i)
        titulos[i] =
            Configurados[i].trimmed().isEmpty() ? QStringLiteral("Classe %1").arg(i + 1) : Configurados[i];
    return titulos;
}

void DiaSemanaPorNome(TDataSet& Vencimentos) {
    // FindField allows the column to be absent, in which case nothing is installed.
    TField* dia = Vencimentos.FindField(QStringLiteral("DIASEM"));
    if (!dia) return;
    // Static because the two handlers below use the list long after this function has returned.
    // The order gives the stored number: position 0 is day 1.
    static const QStringList dias{QStringLiteral("Domingo"), QStringLiteral("Segunda"),
                                  QStringLiteral("Terça"),   QStringLiteral("Quarta"),
                                  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                  QStringLiteral("Sábado")};
    dia->OnGetText = [](TField* f, QString& texto, bool) {
        // A stored 3 shows dias[2], "Terça"; 0 or anything outside 1 to 7 shows blank, which also
        // keeps the index within the list.
        const int n = f->AsInteger();
        texto = n >= 1 && n <= 7 ? dias[n - 1] : QString();
    };
    dia->OnSetText = [](TField* f, const QString& texto) {
        // Typed "terça" matches position 2 and is stored as "3".
        const QString t = texto.trimmed();
        for (int i = 0; i < dias.size(); ++i)
            if (dias[i].compare(t, Qt::CaseInsensitive) == 0) {
                f->SetAsString(QString::number(i + 1));
                return;
            }
        // Text that is no day name is stored as typed, so a typed "3" stays "3"; a blank becomes
        // "0", no day.
        f->SetAsString(t.isEmpty() ? QStringLiteral("0") : t);
    };
}

// The handlers capture this, which is why the class cannot be copied and why the destructor has to
// remove them. Each assignment replaces whatever handler the event had before.
TTermosParceiro::TTermosParceiro(TdmParceiro& dm, const QString& FilialAtual)
    : FilialAtual(FilialAtual), dm_(dm) {
    dm_.qrdxc.AfterInsert = [this](TDataSet*) { NovoVencimento(); };
    // Two due-date rules count as the same when week day, month day and type all agree.
    dm_.qrdxc.AfterPost = [this](TDataSet* ds) {
        dm_.VerificaDuplicidade(
            *ds, {QStringLiteral("DIASEM"), QStringLiteral("DIAMES"), QStringLiteral("CODCCC")}, {},
            QStringLiteral("Data de vencimento de faturamento"));
    };
    // Ties a new bonus or agreement to the partner on screen by copying its key. It runs after the
    // insert, when the new row exists to receive the values.
    const auto doParceiro = [this](TDataSet* ds) {
        Campo(*ds, "FILCLI")->SetAsString(Campo(dm_.Clientes, "FILCLI")->AsString());
        Campo(*ds, "CODCLI")->SetAsString(Campo(dm_.Clientes, "CODCLI")->AsString());
    };
    dm_.qrBonus.BeforeInsert = [this](TDataSet*) { AntesIncluirBonus(); };
    dm_.qrBonus.AfterInsert = doParceiro;
    // The blank test runs again after the post, because a row can be saved without any of its
    // columns having been filled.
    dm_.qrBonus.AfterPost = [this](TDataSet* ds) { AposGravarVazio(*ds, ColunasBonus); };
    dm_.qrDesCon.BeforeInsert = [this](TDataSet*) { AntesIncluirAcordo(); };
    dm_.qrDesCon.AfterInsert = doParceiro;
    dm_.qrDesCon.AfterPost = [this](TDataSet* ds) { AposGravarVazio(*ds, ColunasAcordo); };
}

// Empties every event set in the constructor, so a later insert or post cannot call into a
// destroyed object. An event added there must be added to this list too.
TTermosParceiro::~TTermosParceiro() {
    for (TDataSet::Event* e : {&dm_.qrdxc.AfterInsert, &dm_.qrdxc.AfterPost, &dm_.qrBonus.BeforeInsert,
                               &dm_.qrBonus.AfterInsert, &dm_.qrBonus.AfterPost, &dm_.qrDesCon.BeforeInsert,
                               &dm_.qrDesCon.AfterInsert, &dm_.qrDesCon.AfterPost})
        *e = nullptr;
}

// ---- sales defaults ----

// A default of the partner row: the columns written, or cleared (with the others given) when
// the combo was left empty.
void TTermosParceiro::Padrao(bool Vazio, std::initializer_list<std::pair<const char*, QString>> Colunas,
                             std::initializer_list<const char*> TambemLimpa) {
    // The parameter Vazio hides the function of the same name from CamposParceiro inside this
    // method.
    TQuery& cli = dm_.Clientes;
    if (!aberto(cli)) return;
    Edita(cli);
    // An empty combo clears the columns and ignores the values passed with them.
    for (const auto& [coluna, valor] : Colunas)
        if (Vazio)
            Campo(cli, coluna)->Clear();
        else
            Campo(cli, coluna)->SetAsString(valor);
    if (Vazio)
        for (const char* coluna : TambemLimpa)
            Campo(cli, coluna)->Clear();
}

void TTermosParceiro::PlanoPadrao(bool Vazio, const QString& FILPGT, const QString& CODPGT) {
    Padrao(Vazio, {{"FILPLA", FILPGT}, {"CODPLA", CODPGT}}, {});
}

void TTermosParceiro::PortadorPadrao(bool Vazio, const QString& TIPCOB) {
    // PORPAD is cleared together with TIPCOB when the combo is empty; choosing a TIPCOB leaves
    // PORPAD alone.
    Padrao(Vazio, {{"TIPCOB", TIPCOB}}, {"PORPAD"});
}

void TTermosParceiro::VendedorPadrao(bool Vazio, const QString& FILUSU, const QString& CODUSU) {
    Padrao(Vazio, {{"FILVEN", FILUSU}, {"CODVEN", CODUSU}}, {});
}

// ---- due-date rules ----

void TTermosParceiro::IncluiVencimento() {
    if (dm_.qrdxc.Active()) dm_.qrdxc.Append();
}

void TTermosParceiro::ExcluiVencimento() {
    if (aberto(dm_.qrdxc)) dm_.qrdxc.Delete();
}

// Runs from the insert event of the due-date rules and gives the new row its key, the working
// branch and its zero days.
void TTermosParceiro::NovoVencimento() {
    TQuery& dxc = dm_.qrdxc;
    Campo(dxc, "FILCLI")->SetAsString(Campo(dm_.Clientes, "FILCLI")->AsString());
    Campo(dxc, "CODCLI")->SetAsString(CodigoParceiro(Campo(dm_.Clientes, "CODCLI")->AsString()));
    Campo(dxc, "CODFIL")->SetAsString(FilialAtual);
    Campo(dxc, "DIAVEN")->SetAsInteger(0);
    // Both days start at "0", meaning not set, so the first one filled in has nothing to displace.
    Campo(dxc, "DIAMES")->SetAsString(QStringLiteral("0"));
    Campo(dxc, "DIASEM")->SetAsString(QStringLiteral("0"));
}

void TTermosParceiro::EscolheTipoVencimento(int CODTAB, const QString& DESCCC) {
    TQuery& dxc = dm_.qrdxc;
    // The type is written only while the rule is being edited; this method does not start an edit
    // itself. Code and description go together so that they describe the same type.
    if (!EmEdicao(dxc)) return;
    Campo(dxc, "CODCCC")->SetAsInteger(CODTAB);
    Campo(dxc, "DESCCC")->SetAsString(DESCCC);
}

void TTermosParceiro::VencimentoAlterado(const TField* Alterado) {
    TQuery& dxc = dm_.qrdxc;
    // The flag stops the nested call that writing the other day can cause through the change
    // event.
    if (ajustandoDias_ || !Alterado || !EmEdicao(dxc)) return;
    // field names as the database gives them
    const auto e = [&](const char* nome) {
        return Alterado->FieldName.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
    };
    // Picks the opposite day; a change in any other column gives nullptr and ends the method.
    // Setting DIASEM to 3 puts DIAMES back to "0", and setting DIAMES to 15 does the same to
    // DIASEM.
    const char* outro = e("DIASEM") ? "DIAMES" : e("DIAMES") ? "DIASEM" : nullptr;
    // clearing a day leaves the other one as it is
    if (!outro || Alterado->AsInteger() == 0) return;
    ajustandoDias_ = true;
    Campo(dxc, outro)->SetAsString(QStringLiteral("0"));
    ajustandoDias_ = false;
}

// ---- bonus granted ----

void TTermosParceiro::IncluiBonus() {
    inclui(dm_.qrBonus);
}

void TTermosParceiro::ExcluiBonus() {
    if (aberto(dm_.qrBonus)) dm_.qrBonus.Delete();
}

void TTermosParceiro::AntesIncluirBonus() {
    abandonaSegundaLinhaVazia(dm_.qrBonus, ColunasBonus);
}

// Called after a post, with the posted row still current; it deletes that row when all the given
// columns are blank.
void TTermosParceiro::AposGravarVazio(TDataSet& ds, const QStringList& Colunas) {
    if (todosVazios(ds, Colunas)) ds.Delete();
}

void TTermosParceiro::BonusAlterado(const TField* Alterado) {
    TQuery& bon = dm_.qrBonus;
    if (!Alterado || !bon.Active()) return;
    // Acts only when the changed field is this very column, compared by pointer, so Alterado must
    // come from this data set. A quantity of -5 or null shows the message and becomes 0; 0 itself
    // passes.
    const auto positivo = [&](const char* coluna, const QString& texto) {
        TField* f = Campo(bon, coluna);
        if (Alterado != f || (!f->IsNull() && f->AsFloat() >= 0)) return;
        Mensagem(texto, Aviso, 2);
        Edita(bon);
        f->SetAsFloat(0);
    };
    positivo("QTDVEN",
             QStringLiteral("Preencha o valor em \"quantidade comprada até\", com valor positivo."));
    positivo("QTDBON", QStringLiteral("Preencha o valor em \"Bônus\", com valor positivo."));
    // Applies whichever column changed, but only during an edit and only to a null TIPPAR, so a
    // kind already chosen is kept.
    if (EmEdicao(bon) && Campo(bon, "TIPPAR")->IsNull())
        Campo(bon, "TIPPAR")->SetAsString(QStringLiteral("C"));
}

// ---- commercial agreements ----

void TTermosParceiro::IncluiAcordo() {
    inclui(dm_.qrDesCon);
}

void TTermosParceiro::ExcluiAcordo() {
    if (aberto(dm_.qrDesCon)) dm_.qrDesCon.Delete();
}

void TTermosParceiro::AntesIncluirAcordo() {
    abandonaSegundaLinhaVazia(dm_.qrDesCon, ColunasAcordo);
}

void TTermosParceiro::AcordoAlterado(const TField* Alterado) {
    TQuery& des = dm_.qrDesCon;
    if (!Alterado || !des.Active()) return;
    TField* vlrven = Campo(des, "VLRVEN");
    // A null sale value passes; only a negative one is reported and set to 0.
    if (Alterado == vlrven && !vlrven->IsNull() && vlrven->AsFloat() < 0) {
        Mensagem(QStringLiteral("O valor da venda não pode ser negativo!"), Aviso, 1);
        Edita(des);
        vlrven->SetAsFloat(0);
    }
    TField* acordo = Campo(des, "ACORDO");
    // The limit depends on value and kind together, so a change in either one repeats the check:
    // 150 is accepted with "F", but switching the kind to "P" reports it and sets ACORDO to 0.
    if (Alterado != acordo && Alterado != Campo(des, "TIPACO")) return;
    const QString tipo = Campo(des, "TIPACO")->AsString();
    QString texto;
    if (acordo->AsFloat() > 100 && tipo == QLatin1String("P"))
        texto = QStringLiteral("O percentual de acordo não pode ser maior que 100!");
    else if (acordo->AsFloat() < 0 && tipo == QLatin1String("F"))
        texto = QStringLiteral("O valor acordado não pode ser negativo!");
    if (texto.isEmpty()) return;
    Mensagem(texto, Aviso, 1);
    Edita(des);
    acordo->SetAsFloat(0);
}

bool TTermosParceiro::ConfirmaReferenciaAcordo(const QString& Referencia) {
    TQuery& des = dm_.qrDesCon;
    // LocalizaGrade is supplied from outside; while it is unset nothing can be confirmed.
    if (!des.Active() || !LocalizaGrade) return false;
    // A copy, because the search replaces the text with the reference found.
    QString referencia = Referencia;
    if (!LocalizaGrade(referencia) || referencia.trimmed().isEmpty()) return false;
    Edita(des);
    Campo(des, "REFPRO")->SetAsString(referencia);
    const auto q = AbreConsulta(dm_.Conexao(),
                                {QStringLiteral("SELECT DESMAT, FILMAT, CODMAT, CODCOR, CODTAM"),
                                 QStringLiteral("  FROM TV_IPR WHERE REFPRO = :REFPRO")},
                                {{QStringLiteral("REFPRO"), referencia}});
    // The chosen reference stays in REFPRO and counts as confirmed even when TV_IPR has no row for
    // it.
    if (q->IsEmpty()) return true;
    for (const char* c : {"FILMAT", "CODMAT", "CODCOR", "CODTAM"})
        Campo(des, c)->SetValue(Campo(*q, c)->Value());
    TField* desmat = Campo(des, "DESMAT");
    if (desmat->ReadOnly) {
        // the description is only shown: the program writes it with the guard lifted
        desmat->ReadOnly = false;
        desmat->SetValue(Campo(*q, "DESMAT")->Value());
        desmat->ReadOnly = true;
    }
    return true;
}

bool TTermosParceiro::EscolhePlanoAcordo(const QString& FILPGT, const QString& CODPGT, const QString& APEPGT,
                                         const QString& STATUS) {
    TQuery& des = dm_.qrDesCon;
    // An insert in progress is accepted although the data set may still report itself empty.
    if (!aberto(des) && des.State() != TDataSetState::dsInsert) return false;
    Edita(des);
    if (STATUS != QLatin1String("Ativo")) {
        Mensagem(QStringLiteral("Planos desativados não podem ser utilizados"), Aviso, 1);
        // Puts back the plan the row was read with: FILPGT takes the value of OLD_FILPGT, and so
        // on. The data set must therefore carry an OLD_ column for each of the three.
        for (const char* c : {"FILPGT", "CODPGT", "APEPGT"})
            Campo(des, c)->SetValue(Campo(des, (QByteArray("OLD_") + c).constData())->Value());
        return false;
    }
    Campo(des, "FILPGT")->SetAsString(FILPGT);
    Campo(des, "CODPGT")->SetAsString(CODPGT);
    Campo(des, "APEPGT")->SetAsString(APEPGT);
    return true;
}

// ---- purchase terms ----

bool TTermosParceiro::DescontoCompraDeixado() {
    TQuery& cli = dm_.Clientes;
    if (!aberto(cli)) return false;
    // A discount of 5 returns true and leaves the row untouched; 0 clears TIPDES, since a kind has
    // no meaning without a discount.
    if (Campo(cli, "DESCON")->AsFloat() != 0) return true;
    Edita(cli);
    Campo(cli, "TIPDES")->Clear();
    return false;
}
