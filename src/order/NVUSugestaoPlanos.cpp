/*
 * Keeps a user's list of payment plans in the qrSug rows, stores it under numbered ini keys and
 * prices each row for the order on screen. Pricing depends on two cursors: qr_Plano must stand on
 * the row's plan before Calcula reads its terms, and the qrSug row must be in edit. Closing leaves
 * qrSug filtered for the print, so showing and storing both switch the filter off before they walk
 * the rows.
 */
#include "order/NVUSugestaoPlanos.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUCamposPedido.h"
#include "order/NVUEdicaoCampos.h"
#include "order/nvforder.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

namespace {

using CamposPedido::EmEdicao;
using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;

const QString kSecao = QStringLiteral("Sugestao");
// Three blanks mean no plan; the width matches the padded codes and the literals in the print
// filter.
const QString kVazio = QStringLiteral("   ");

QString S(const char* c) {
    return QString::fromUtf8(c);
}
bool EhSugestao(const QString& FILPGT, const QString& CODPGT) {
    return FILPGT != kVazio && CODPGT != kVazio && !FILPGT.isEmpty() && !CODPGT.isEmpty();
}

} // namespace

QString FiltroSugestoesImpressao(const QString& FILPGT, const QString& CODPGT) {
    return S("not(FILPGT=") + QuotedStr(FILPGT) + S(" and CODPGT=") + QuotedStr(CODPGT) +
           S(") and not (FILPGT='   ' or CODPGT='   ')");
}

TSugestaoPlanos::TSugestaoPlanos(TfrmOrder& Pedido) : pedido_(Pedido) {}

TDataSet& TSugestaoPlanos::Linhas() {
    return pedido_.dm.qrSug;
}

void TSugestaoPlanos::LeSugestoes() {
    TDataSet& sug = Linhas();
    // The rows of an earlier showing are still pending changes in the data set; without dropping
    // them the stored list would be added to them again.
    sug.CancelUpdates();
    const TIniFile ini(ArquivoIni());
    // Reading stops at the first number without a full pair, since a missing key is padded to
    // three blanks. The stored numbers must therefore run without gaps.
    for (int n = 1;; ++n) {
        const QString fil = PreencheEsquerda(
            ini.ReadString(kSecao, QStringLiteral("FILPGT%1").arg(n), QString()), QLatin1Char(' '), 3);
        const QString cod = PreencheEsquerda(
            ini.ReadString(kSecao, QStringLiteral("CODPGT%1").arg(n), QString()), QLatin1Char(' '), 3);
        if (!EhSugestao(fil, cod)) break;
        // the stored rows go before the query's empty row, in their stored order
        sug.Last();
        sug.Insert();
        Define(sug, "FILPGT", fil);
        Define(sug, "CODPGT", cod);
        sug.Post();
    }
    sug.First();
}

// The caller places qr_Plano on the plan, puts the row in edit and posts it afterwards.
void TSugestaoPlanos::Calcula() {
    TDataSet& sug = Linhas();
    const TDataSet& plano = pedido_.dm.qr_Plano;
    TParametrosTotaisPlano p;
    p.DataSet = &sug;
    p.Desconto = false;
    p.RecalculaPromocoes = true;
    p.DiasPrimeiro = int(Num(plano, S("PRAIDE")));
    p.Parcelas = int(Num(plano, S("PARIDE")));
    p.Entrada = Num(plano, S("PRIIDE"));
    p.Percentual = Num(plano, S("DE1IDE"));
    p.JurosTotal = Txt(plano, S("JURTOT")) == QLatin1String("T");
    p.EntradaValor = Txt(plano, S("ENTVLR")) == QLatin1String("T");
    p.CampoQtdPar = S("PED_QTDPAR");
    p.CampoSinal = S("PED_VLRENT");
    p.CampoDatPri = S("PED_DATPRI");
    p.CampoVlrPar = S("PED_VLRPAR");
    p.CampoVlrSad = S("VLRSAD");
    p.Automatico = true;
    p.UsaCalcJurosII = false;
    p.TotaisDosItens = true;
    pedido_.CalculeTotaisPlano(p); // a refusal leaves the row's figures as they were
}

void TSugestaoPlanos::FormShow() {
    TDataSet& sug = Linhas();
    TDataSet& plano = pedido_.dm.qr_Plano;
    if (!plano.Active()) plano.Open();
    if (!sug.Active()) sug.Open();
    sug.DisableControls();
    sug.SetFiltered(false);
    LeSugestoes();
    for (sug.First(); !sug.Eof(); sug.Next()) {
        // A stored plan that qr_Plano no longer has stays in the list without a name or figures;
        // Fecha then removes it, because its APEPGT is blank.
        if (!plano.Locate(S("FILPGT;CODPGT"), {Txt(sug, S("FILPGT")), Txt(sug, S("CODPGT"))})) continue;
        sug.Edit();
        Define(sug, "APEPGT", plano.FieldByName(S("APEPGT"))->Value());
        Define(sug, "DESPGT", plano.FieldByName(S("DESPGT"))->Value());
        Calcula();
        sug.Post();
    }
    sug.First();
    sug.EnableControls();
}

void TSugestaoPlanos::EscolhePlano(const QString& FILPGT, const QString& CODPGT) {
    TDataSet& sug = Linhas();
    TDataSet& plano = pedido_.dm.qr_Plano;
    if (!plano.Locate(S("FILPGT;CODPGT"), {FILPGT, CODPGT})) return;
    if (EmEdicao(sug)) sug.Post();
    const TBookmark atual = sug.GetBookmark();
    // the other rows, not the one being edited
    bool repetido = false;
    for (sug.First(); !sug.Eof() && !repetido; sug.Next())
        repetido =
            sug.GetBookmark() != atual && Txt(sug, S("FILPGT")) == FILPGT && Txt(sug, S("CODPGT")) == CODPGT;
    // The scan moved the cursor, so it must return before the delete or edit below. Comparing
    // bookmarks lets a row pick its own plan again.
    sug.GotoBookmark(atual);
    if (repetido) {
        Dialogs().MessageDlg(S("Esta sugestão já existe!"), QString(), TMsgDlgType::mtCustom, mbOK);
        sug.Delete();
        return;
    }
    sug.Edit();
    Define(sug, "FILPGT", FILPGT);
    Define(sug, "CODPGT", CODPGT);
    Define(sug, "APEPGT", plano.FieldByName(S("APEPGT"))->Value());
    Define(sug, "DESPGT", plano.FieldByName(S("DESPGT"))->Value());
    Calcula();
    sug.Post();
}

void TSugestaoPlanos::Insere() {
    TDataSet& sug = Linhas();
    if (EmEdicao(sug)) sug.Post();
    sug.Append();
    Define(sug, "FILPGT", kVazio);
    Define(sug, "CODPGT", kVazio);
    Define(sug, "APEPGT", QString());
    Define(sug, "DESPGT", QString());
    sug.Post();
}

void TSugestaoPlanos::Exclui() {
    TDataSet& sug = Linhas();
    if (sug.Active() && !sug.IsEmpty()) sug.Delete();
}

void TSugestaoPlanos::GravaSugestoes() {
    TDataSet& sug = Linhas();
    if (EmEdicao(sug)) sug.Post();
    sug.DisableControls();
    sug.SetFiltered(false);
    TIniFile ini(ArquivoIni());
    // Erased first so that a shorter list leaves no old keys behind. The number advances only
    // after both keys are written, so skipped or failed rows open no gap.
    ini.EraseSection(kSecao);
    int n = 1;
    for (sug.First(); !sug.Eof(); sug.Next()) {
        try {
            const QString fil = Txt(sug, S("FILPGT")), cod = Txt(sug, S("CODPGT"));
            if (!EhSugestao(fil, cod)) continue;
            ini.WriteString(kSecao, QStringLiteral("FILPGT%1").arg(n), fil);
            ini.WriteString(kSecao, QStringLiteral("CODPGT%1").arg(n), cod);
            ++n;
        } catch (const Exception&) {
            // a row that cannot be stored is left out; the others are stored
        }
    }
    sug.EnableControls();
}

void TSugestaoPlanos::Fecha() {
    TDataSet& sug = Linhas();
    if (sug.Active()) {
        if (EmEdicao(sug)) sug.Post();
        sug.First();
        while (!sug.Eof()) {
            // Delete brings the following row under the cursor, so Next is called only for rows
            // that stay; otherwise a row would be skipped.
            if (Txt(sug, S("APEPGT")).trimmed().isEmpty())
                sug.Delete();
            else
                sug.Next();
        }
    }
    // Stored before the print filter is set; GravaSugestoes switches the filter off itself.
    GravaSugestoes();
    const TDataSet& p = pedido_.dm.qr_Pedido;
    sug.SetFiltered(false);
    sug.SetFilter(FiltroSugestoesImpressao(Txt(p, S("FILPGT")), Txt(p, S("CODPGT"))));
    sug.SetFiltered(true);
}
