/*
 * Links a registered partner as spouse, or removes the link, by writing the fields of Clientes
 * and, when it is open, of SPC. Vincula reads the stored spouse key first, lets the search settle
 * the choice, then runs its checks in turn; a refusal goes through Restaura and copies no spouse
 * data. The check for a natural person opens qr_DadosCon on the chosen partner, and the copy at
 * the end reads from that same open row. Rows are changed through Edita and left unposted here.
 */
#include "partners/NVUConjugeParceiro.h"

#include "foundation/NVUMensagens.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/Dialogs.h"

namespace {

const QString Aviso = QStringLiteral("Aviso");

TField* Campo(const TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

// Only a browsing row is switched to edit: a new partner stays in insert and a row under edit
// keeps its pending changes.
void Edita(TDataSet& ds) {
    if (ds.Active() && ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

// Closed before the parameters are set, so that opening reads the row of the new key; the query
// stays open for the caller to read.
void Abre(TQuery& q, const QString& fil, const QString& cod) {
    q.Close();
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(fil);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(cod);
    q.Open();
}

} // namespace

// Null values, as Vincula passes for a new partner, leave the spouse key without a value. Even a
// refusal may put the row in edit, since the key is written back through it.
void TConjugeParceiro::Restaura(const QVariant& Filial, const QVariant& Codigo) {
    TQuery& c = dm_.Clientes;
    Edita(c);
    Campo(c, "FILCON")->SetValue(Filial);
    Campo(c, "CODCON")->SetValue(Codigo);
}

void TConjugeParceiro::Foco(const char* Controle) {
    if (Foca) Foca(QString::fromLatin1(Controle));
}

void TConjugeParceiro::Vincula(const QString& FilialConjuge, const QString& CodigoConjuge) {
    TQuery& c = dm_.Clientes;
    // A row being inserted has no stored key to go back to, so both old values stay null.
    const bool novo = c.State() == TDataSetState::dsInsert;
    const QVariant filAntes = novo ? QVariant() : Campo(c, "FILCON")->OldValue();
    const QVariant codAntes = novo ? QVariant() : Campo(c, "CODCON")->OldValue();

    QString filial = FilialConjuge, codigo = CodigoConjuge;
    // The search gets local copies by reference and may replace both parts of the key; from here
    // on the parameters are no longer used. With no search assigned, the result is the same as
    // nothing chosen.
    if (!Localiza || !Localiza(filial, codigo)) {
        Mensagem(QStringLiteral("Nenhum parceiro foi selecionado."), Aviso, 1);
        Restaura(filAntes, codAntes);
        return;
    }
    codigo = CodigoParceiro(codigo);
    // Both sides are trimmed, so padding in a code cannot hide that the partner was chosen as its
    // own spouse.
    if (filial.trimmed() == Campo(c, "FILCLI")->AsString().trimmed() &&
        codigo.trimmed() == Campo(c, "CODCLI")->AsString().trimmed()) {
        Mensagem(QStringLiteral("O código do cônjuge não pode ser igual ao código do parceiro."), Aviso, 1);
        Foco("cb_FilCon");
        Restaura(filAntes, codAntes);
        return;
    }
    // Checks that the partner exists as well as its kind: no row is refused with the same message.
    // The row stays open as the source of the copy below.
    Abre(dm_.qr_DadosCon, filial, codigo);
    if (dm_.qr_DadosCon.IsEmpty() || Campo(dm_.qr_DadosCon, "FLGTIP")->AsString() != QLatin1String("0")) {
        Mensagem(QStringLiteral("O cônjuge deve obrigatoriamente ser uma pessoa física."), Aviso, 1);
        Restaura(filAntes, codAntes);
        Foco("cd_CodCon");
        return;
    }
    // Placed before the question and the copy: choosing the stored spouse again neither asks for
    // confirmation nor overwrites spouse data edited by hand.
    if (filial == filAntes.toString() && codigo == codAntes.toString()) return;

    TQuery& outros = dm_.qr_VerCon;
    outros.Close();
    outros.ParamByName(QStringLiteral("FILCON"))->SetAsString(filial);
    outros.ParamByName(QStringLiteral("CODCON"))->SetAsString(codigo);
    outros.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Campo(c, "FILCLI")->AsString());
    outros.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Campo(c, "CODCLI")->AsString());
    outros.Open();
    // Being someone else's spouse is a question, not a refusal: any answer but yes restores the
    // key, and the message names the partner of the query's current row.
    if (!outros.IsEmpty() && Mensagem(QStringLiteral("A pessoa informada está registrada como cônjuge de ") +
                                          Campo(outros, "NOME")->AsString() +
                                          QStringLiteral(". Confirma vincular a esse cliente?"),
                                      Aviso, 3) != mrYes) {
        Restaura(filAntes, codAntes);
        Foco("cb_FilCon");
        return;
    }

    // the spouse data come from the chosen partner
    TQuery& d = dm_.qr_DadosCon;
    Edita(c);
    Campo(c, "FILCON")->SetAsString(filial);
    Campo(c, "CODCON")->SetAsString(codigo);
    // Pairs of destination and source field. The names may differ: the partner's TELCON comes from
    // TELEND, while TELCON of the credit-bureau row below comes from the source's TELCON.
    const std::pair<const char*, const char*> cliente[] = {
        {"CONJUG", "CONJUG"}, {"DOCCON", "DOCCON"}, {"SEXCON", "SEXCON"},
        {"NASCON", "NASCON"}, {"E_MCON", "E_MCON"}, {"DDTCON", "DDDCON"},
        {"TELCON", "TELEND"}, {"DDCCON", "DDCCON"}, {"CELCON", "CELCON"}};
    for (const auto& [destino, origem] : cliente)
        Campo(c, destino)->SetValue(Campo(d, origem)->Value());
    TQuery& spc = dm_.SPC;
    // Without an open credit-bureau row the link is complete with the partner's own fields.
    if (!spc.Active()) return;
    Edita(spc);
    const std::pair<const char*, const char*> credito[] = {
        {"ANTMES", "CANMES"}, {"CONOCU", "CODOCU"}, {"CARPRC", "CARPRC"}, {"FIRCON", "FIRCON"},
        {"SALBAC", "SALBAC"}, {"ENDCO1", "ENDCO1"}, {"ENDCO2", "ENDCO2"}, {"TELCON", "TELCON"},
        {"RGCONJ", "RGCONJ"}, {"NUMCOC", "NUMCOC"}, {"SERCAC", "SERCAC"}};
    for (const auto& [destino, origem] : credito)
        Campo(spc, destino)->SetValue(Campo(d, origem)->Value());
    // the spouse's time at work is kept as years and months, from which the save writes ANTMES
    if (TField* anos = spc.FindField(QStringLiteral("ANOANT"));
        anos && spc.FindField(QStringLiteral("MESANT"))) {
        // 30 months become 2 years and 6 months; an unknown time stays null in both fields instead
        // of turning into 0.
        const QVariant meses = Campo(d, "CANMES")->Value();
        anos->SetValue(meses.isNull() ? QVariant() : QVariant(meses.toInt() / 12));
        Campo(spc, "MESANT")->SetValue(meses.isNull() ? QVariant() : QVariant(meses.toInt() % 12));
    }
}

// Clears more than Vincula fills: CASMES, ANOCAS and MESCAS go too, though no spouse's data are
// copied into them. SEXCON gets 0 instead of null.
void TConjugeParceiro::Limpa() {
    TQuery& c = dm_.Clientes;
    Edita(c);
    for (const char* f :
         {"FILCON", "CODCON", "CONJUG", "DOCCON", "NASCON", "E_MCON", "DDTCON", "TELCON", "DDCCON", "CELCON"})
        Campo(c, f)->Clear();
    Campo(c, "SEXCON")->SetAsInteger(0);
    TQuery& spc = dm_.SPC;
    if (!spc.Active()) return;
    Edita(spc);
    for (const char* f : {"ANTMES", "CONOCU", "CARPRC", "FIRCON", "SALBAC", "ENDCO1", "ENDCO2", "TELCON",
                          "RGCONJ", "NUMCOC", "SERCAC", "CASMES"})
        Campo(spc, f)->Clear();
    // These fields may be absent from the data set, so each is looked up before it is cleared.
    for (const char* f : {"ANOANT", "MESANT", "ANOCAS", "MESCAS"})
        if (TField* campo = spc.FindField(QString::fromLatin1(f))) campo->Clear();
}
