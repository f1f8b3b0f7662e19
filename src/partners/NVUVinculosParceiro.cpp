/*
 * Resolves the partners that a partner row refers to, and numbers and checks its credit
 * references. For a link, the typed key goes through the search callback, is looked up for its
 * name, and is then remembered and written to the partner row, or cleared from both when no name
 * is found. For references, the handlers installed on qr_RFC check the e-mail before an insert or
 * post, and give a number after the first post. The counter is reloaded whenever that data set
 * opens, so the object must exist before the opening for its handler to run.
 */
#include "partners/NVUVinculosParceiro.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVUCamposParceiro.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/SysUtils.h"

using namespace CamposParceiro;

namespace {

// The enum order is the index into the column tables and the remembered keys: Vinculo 0, Indicador
// 1, Fiador 2. Reordering the enum means reordering them all.
int indice(TTipoVinculo t) {
    return int(t);
}

// The partner row's columns of each kind.
const char* const ColunaFilial[] = {"FILVIN", "FILGUI", "FILFIA"};
const char* const ColunaCodigo[] = {"CODVIN", "CODGUI", "CODFIA"};

// A blank address is accepted; otherwise the only test is the at sign, so "ana" is refused and
// "ana@x" passes.
bool emailInvalido(const TDataSet& ds) {
    const QString email = Campo(ds, "E_MAIL")->AsString().trimmed();
    return !email.isEmpty() && !email.contains(QLatin1Char('@'));
}

// Abort raises EAbort, which cancels the insert or post whose event called this.
void recusaEmail() {
    Mensagem(QStringLiteral("O endereço de e-mail digitado não é válido."), QStringLiteral("Aviso"), 1);
    Abort();
}

} // namespace

// ---- links ----

TQuery& TVinculosParceiro::consulta(TTipoVinculo Tipo) {
    switch (Tipo) {
    case TTipoVinculo::Indicador:
        return dm_.qrIndica;
    case TTipoVinculo::Fiador:
        return dm_.qrFiador;
    default:
        return dm_.Parceiros;
    }
}

void TVinculosParceiro::DefineConfirmado(TTipoVinculo Tipo, const QString& Filial, const QString& Codigo) {
    filial_[indice(Tipo)] = Filial;
    codigo_[indice(Tipo)] = Codigo;
}

TParVinculo TVinculosParceiro::Confirma(TTipoVinculo Tipo, const QString& Filial, const QString& Codigo) {
    TParVinculo par{Filial, Codigo, QString()};
    // Copies, because the search may replace both parts with the key it found.
    QString filial = Filial, codigo = Codigo;
    // Without a search callback, any code that is not blank goes straight to the lookup.
    const bool achou = Localiza ? Localiza(Tipo, filial, codigo) : !codigo.trimmed().isEmpty();
    if (achou) {
        TQuery& q = consulta(Tipo);
        // Closed before the parameters change, so that Open runs the query for the new key.
        q.Close();
        q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(filial);
        q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(codigo);
        q.Open();
        if (!q.IsEmpty()) par = {filial, codigo, Campo(q, "NOMCLI")->AsString()};
        q.Close();
    }
    TQuery& cli = dm_.Clientes;
    // A partner row still being inserted counts as present even if the data set reports itself
    // empty. With no row, the pair is still resolved and remembered, just not written.
    const bool linha = cli.Active() && (!cli.IsEmpty() || cli.State() == TDataSetState::dsInsert);
    if (linha && cli.State() == TDataSetState::dsBrowse) cli.Edit();
    TField* fil = linha ? Campo(cli, ColunaFilial[indice(Tipo)]) : nullptr;
    TField* cod = linha ? Campo(cli, ColunaCodigo[indice(Tipo)]) : nullptr;
    // The name is the proof of a find, so a partner stored with a blank name is treated as not
    // found.
    if (par.Nome.trimmed().isEmpty()) {
        // nothing found: the pair goes
        par = {};
        if (fil) fil->Clear();
        if (cod) cod->Clear();
        DefineConfirmado(Tipo, QString(), QString());
        return par;
    }
    DefineConfirmado(Tipo, par.Filial, par.Codigo);
    if (fil) fil->SetAsString(par.Filial);
    if (cod) cod->SetAsString(par.Codigo);
    return par;
}

std::optional<TParVinculo> TVinculosParceiro::CodigoDeixado(TTipoVinculo Tipo, const QString& Filial,
                                                            const QString& CodigoDigitado) {
    // A blank code stays empty instead of being padded, so it can equal the empty key remembered
    // after a clearing and trigger no new search.
    const QString codigo = CodigoDigitado.trimmed().isEmpty() ? QString() : CodigoParceiro(CodigoDigitado);
    if (Filial == filial_[indice(Tipo)] && codigo == codigo_[indice(Tipo)]) return std::nullopt;
    return Confirma(Tipo, Filial, codigo);
}

// ---- credit references ----

TReferenciasParceiro::TReferenciasParceiro(TdmParceiro& dm) : dm_(dm) {
    TQuery& rfc = dm_.qr_RFC;
    rfc.BeforeInsert = [this](TDataSet*) { AntesIncluir(); };
    rfc.AfterInsert = [this](TDataSet* ds) {
        Campo(*ds, "FILCLI")->SetAsString(Campo(dm_.Clientes, "FILCLI")->AsString());
        Campo(*ds, "CODCLI")->SetAsString(Campo(dm_.Clientes, "CODCLI")->AsString());
    };
    rfc.BeforePost = [this](TDataSet*) { AntesGravar(); };
    rfc.AfterPost = [this](TDataSet*) { AposGravar(); };
    // Assigned here so that each opening reloads the counter for the partner then shown.
    rfc.AfterOpen = [this](TDataSet*) { Abriu(); };
}

TReferenciasParceiro::~TReferenciasParceiro() {
    TQuery& rfc = dm_.qr_RFC;
    for (TDataSet::Event* e :
         {&rfc.BeforeInsert, &rfc.AfterInsert, &rfc.BeforePost, &rfc.AfterPost, &rfc.AfterOpen})
        *e = nullptr;
}

void TReferenciasParceiro::Abriu() {
    TQuery& rfc = dm_.qr_RFC;
    contador_ = 0;
    if (!rfc.Active()) return;
    rfc.Last();
    if (rfc.IsEmpty()) return;
    // Asks the table for the highest number of this partner, whose key is read from the current
    // reference row. With 7 as the highest, the next reference gets 8.
    const auto q = AbreConsulta(
        dm_.Conexao(),
        {QStringLiteral(
            "SELECT MAX(NUMRFC) AS NUMRFC FROM TT_RFC WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")},
        {{QStringLiteral("FILCLI"), Campo(rfc, "FILCLI")->AsString()},
         {QStringLiteral("CODCLI"), Campo(rfc, "CODCLI")->AsString()}});
    if (!q->IsEmpty()) contador_ = Campo(*q, "NUMRFC")->AsInteger();
}

void TReferenciasParceiro::Inclui() {
    if (!dm_.qr_RFC.Active()) return;
    // A refused e-mail leaves AntesIncluir as EAbort; the user has already seen the message, so it
    // ends here.
    try {
        dm_.qr_RFC.Append();
    } catch (const EAbort&) {
    }
}

void TReferenciasParceiro::Exclui() {
    if (dm_.qr_RFC.Active() && !dm_.qr_RFC.IsEmpty()) dm_.qr_RFC.Delete();
}

void TReferenciasParceiro::NotaDeixada() {
    TQuery& rfc = dm_.qr_RFC;
    if (!EmEdicao(rfc)) return;
    TField* observ = Campo(rfc, "OBSERV");
    if (!observ->IsNull()) observ->SetAsString(RTFParaTexto(observ->AsString()));
}

// Checks the row the user is leaving, which is still current before the insert.
void TReferenciasParceiro::AntesIncluir() {
    const TQuery& rfc = dm_.qr_RFC;
    if (!rfc.IsEmpty() && emailInvalido(rfc)) recusaEmail();
}

void TReferenciasParceiro::AntesGravar() {
    if (!numerando_ && emailInvalido(dm_.qr_RFC)) recusaEmail();
}

// Numbers a reference after its first post by editing and posting it a second time. Rows that
// already have a number are left as they are.
void TReferenciasParceiro::AposGravar() {
    TQuery& rfc = dm_.qr_RFC;
    if (numerando_ || !Campo(rfc, "NUMRFC")->IsNull()) return;
    // Taken before the duplicate check, since a fall in the count is how a dropped row is
    // recognised.
    const int antes = rfc.RecordCount();
    if (!dm_.VerificaDuplicidade(rfc, {QStringLiteral("NOMRFC")}, {}, QString())) return;
    if (rfc.RecordCount() < antes) return; // dropped as a repeated name: no number taken
    // The second post fires the same events again; the flag keeps them from checking the e-mail or
    // numbering once more. It is reset on failure too, or later references would stay unnumbered.
    numerando_ = true;
    try {
        ++contador_;
        rfc.Edit();
        Campo(rfc, "NUMRFC")->SetAsInteger(contador_);
        rfc.Post();
    } catch (...) {
        numerando_ = false;
        throw;
    }
    numerando_ = false;
}
