/*
 * Finds the batch of a stock item, either straight from the typed number or through a search
 * dialog. LocalizaLote drives it: it resets the filters, tries the number, and otherwise fills
 * Filtros, runs Pesquisa and shows the dialog. While the dialog is open, LinhaAtual copies the
 * current row into escolhido_ and Confirma sets confirmado_; LocalizaLote reads both once the
 * dialog returns. The filters are stored per user by SalvaIni and read back by CarregaIni.
 */
#include "lookups/NVULCLOT.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUMensagens.h"
#include "platform/IniFiles.h"
#include "shell/NVUSessao.h"

namespace {
// Written to the ini file in place of a date that is not in use.
const QString kDataVazia = QStringLiteral("30/12/1899");

// Spaces count as blank. Callers also pass joined fields, so that one test tells whether all of
// them are blank.
bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// Reads the row the dataset stands on, so the caller must position it first. The supplier's name
// columns are parameters because they differ: NOMCLI and ULTNOM in the number search, NOMFOR and
// ULTNOMFOR in the result. The other columns must have the same names in both.
TLoteEscolhido LoteDaLinha(const TDataSet& q, const char* Nome, const char* UltNom) {
    auto v = [&](const char* c) { return q.FieldByName(QLatin1String(c))->AsString(); };
    TLoteEscolhido l;
    l.CodFil = v("CODFIL");
    l.Sequen = v("SEQUEN");
    l.FilFor = v("FILFOR");
    l.CodFor = v("CODFOR");
    l.NomFor = v(Nome);
    l.UltNomFor = v(UltNom);
    l.RefPro = v("REFPRO");
    l.NumLot = v("NUMLOT");
    l.FlgPon = v("FLGPON");
    l.PerAba = q.FieldByName(QStringLiteral("PERABA"))->AsFloat();
    return l;
}
// The batch into the caller's arguments (its number too when Numero).
void PoeLote(const TLoteEscolhido& l, TArgumentosLote& A, bool Numero) {
    // The item's key (FilMat, CodMat, CodCor, CodTam) is left untouched, so the caller keeps what
    // it asked with.
    A.CodFil = l.CodFil;
    A.Sequen = l.Sequen;
    A.FilFor = l.FilFor;
    A.CodFor = l.CodFor;
    A.NomFor = l.NomFor;
    A.UltNomFor = l.UltNomFor;
    A.FlgPon = l.FlgPon;
    A.PerAba = l.PerAba;
    if (Numero) A.NumLot = l.NumLot;
}
} // namespace

// CarregaIni and SalvaIni must agree on this name. Without a session it is the bare prefix, shared
// by whoever has no user.
QString TAchaLot::Secao() const {
    return QStringLiteral("_frmAchaLot") + (Sessao ? Sessao->ApelidoUsuario : QString());
}

void TAchaLot::CarregaIni() {
    const TIniFile ini(ArquivoIni());
    const QString s = Secao();
    // a key never written keeps the box as it is
    auto marcado = [&](const char* chave, bool atual) {
        return ini.ReadString(s, QLatin1String(chave), atual ? QStringLiteral("S") : QStringLiteral("N")) ==
               "S";
    };
    Filtros.Ordem = ini.ReadInteger(s, QStringLiteral("dbOrdenar"), 0);
    // An order outside 0 to 2, such as 7, falls back to 0.
    if (Filtros.Ordem < 0 || Filtros.Ordem > 2) Filtros.Ordem = 0;
    Filtros.SomentePositivo = marcado("ck_SomenteSaldoPositivo", Filtros.SomentePositivo);
    Filtros.LotesInativos = marcado("ck_LotesInativos", Filtros.LotesInativos);
    // Unlike the two boxes above, a missing key here means unticked, whatever the box held before.
    Filtros.Validade = marcado("ckValidade", false);
    // The dates are read only with the box ticked. A text that doesn't parse gives an invalid
    // date, which Pesquisa then refuses.
    if (Filtros.Validade) {
        Filtros.Inicial = QDate::fromString(ini.ReadString(s, QStringLiteral("edInicial"), "31/12/1899"),
                                            QStringLiteral("dd/MM/yyyy"));
        Filtros.Final = QDate::fromString(ini.ReadString(s, QStringLiteral("edFinal"), "31/12/1899"),
                                          QStringLiteral("dd/MM/yyyy"));
    }
    Filtros.Referencia = marcado("ckRefPro", false);
    Filtros.RefPro =
        Filtros.Referencia ? ini.ReadString(s, QStringLiteral("cdRefPro"), QString()) : QString();
    Avisa();
}

void TAchaLot::SalvaIni() const {
    TIniFile ini(ArquivoIni());
    const QString s = Secao();
    // The section is emptied first, so keys that are no longer written don't linger in it.
    ini.EraseSection(s);
    auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    ini.WriteInteger(s, QStringLiteral("dbOrdenar"), Filtros.Ordem);
    ini.WriteString(s, QStringLiteral("ck_SomenteSaldoPositivo"), sn(Filtros.SomentePositivo));
    ini.WriteString(s, QStringLiteral("ck_LotesInativos"), sn(Filtros.LotesInativos));
    ini.WriteString(s, QStringLiteral("ckValidade"), sn(Filtros.Validade));
    // A real date is stored only when validity is ticked and the date is valid; otherwise the
    // empty date goes in.
    auto data = [&](const QDate& d) {
        return Filtros.Validade && d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kDataVazia;
    };
    ini.WriteString(s, QStringLiteral("edInicial"), data(Filtros.Inicial));
    ini.WriteString(s, QStringLiteral("edFinal"), data(Filtros.Final));
    ini.WriteString(s, QStringLiteral("ckRefPro"), sn(Filtros.Referencia));
    ini.WriteString(s, QStringLiteral("cdRefPro"), Filtros.Referencia ? Filtros.RefPro : QString());
    ini.UpdateFile();
}

// Replaces the whole structure, so a filter added later is reset without a change here; one that
// must survive has to be saved and put back like these three. LocalizaLote calls this right after
// CarregaIni, so at most these three stored settings reach the search it starts.
void TAchaLot::LimpaFiltros() {
    const int ordem = Filtros.Ordem;
    const bool positivo = Filtros.SomentePositivo, inativos = Filtros.LotesInativos;
    Filtros = TFiltrosLote();
    Filtros.Ordem = ordem;
    Filtros.SomentePositivo = positivo;
    Filtros.LotesInativos = inativos;
    DesMat.clear();
    EspMat.clear();
    NomDiv.clear();
    NomSub.clear();
    NomFor.clear();
    UltNom.clear();
    dm_.FechaResultado();
    Avisa();
}

bool TAchaLot::SelecionaReferencia(const QString& RefPro) {
    QString ref = RefPro;
    // The callback may replace the reference. If it refuses, nothing has been changed yet; if none
    // is plugged in, the reference is taken as given.
    if (LocalizaGrade && !LocalizaGrade(ref)) return false;
    Filtros.RefPro = ref;
    if (dm_.AbreGrade(ref)) {
        TDataSet& g = dm_.qr_Grade;
        Filtros.RefPro = g.FieldByName(QStringLiteral("REFPRO"))->AsString();
        DesMat = g.FieldByName(QStringLiteral("DESMAT"))->AsString();
        EspMat = g.FieldByName(QStringLiteral("ESPMAT"))->AsString();
        NomDiv = g.FieldByName(QStringLiteral("NOMDIV"))->AsString();
        NomSub = g.FieldByName(QStringLiteral("NOMSUB"))->AsString();
    }
    Avisa();
    return true;
}

bool TAchaLot::SelecionaFornecedor(const QString& FilFor, const QString& CodFor) {
    QString filial = FilFor, codigo = CodFor;
    // Here the callback is required, unlike for the reference: without it no supplier can be
    // chosen.
    if (!LocalizaFornecedor || !LocalizaFornecedor(filial, codigo)) return false;
    Filtros.FilFor = filial;
    Filtros.CodFor = codigo;
    // The codes stay even when the supplier's record isn't found; only the names are emptied.
    const bool achou = dm_.AbreFornecedor(filial, codigo);
    NomFor = achou ? dm_.qr_Fornecedor.FieldByName(QStringLiteral("NOMCLI"))->AsString() : QString();
    UltNom = achou ? dm_.qr_Fornecedor.FieldByName(QStringLiteral("ULTNOM"))->AsString() : QString();
    Avisa();
    return true;
}

bool TAchaLot::Pesquisa() {
    const TFiltrosLote& f = Filtros;
    // Looks at the fields, not at their boxes, and one valid date is enough to count as a
    // condition.
    if (Branco(f.RefPro) && Branco(f.FilFor + f.CodFor) && Branco(f.Serie + f.Nota + f.Subserie) &&
        Branco(f.NumLot) && !f.Inicial.isValid() && !f.Final.isValid()) {
        Mensagem(QStringLiteral("Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa"),
                 QStringLiteral("Aviso"), 1);
        dm_.FechaResultado();
        return false;
    }
    if (f.Validade && (!f.Inicial.isValid() || !f.Final.isValid())) {
        Mensagem(QStringLiteral("Informe a data inicial e final para o filtro!"), QStringLiteral("Aviso"), 1);
        return false;
    }
    if (f.Validade && f.Inicial > f.Final) {
        Mensagem(QStringLiteral("Data inicial não pode ser maior que a data final"), QStringLiteral("Aviso"),
                 1);
        return false;
    }
    dm_.Pesquisa(f);
    // Forgets the row of the previous search, so Confirma can't accept it before LinhaAtual has
    // taken one from the new result.
    escolhido_ = TLoteEscolhido();
    if (!dm_.qrDin_Lote.IsEmpty()) return true;
    dm_.FechaResultado();
    if (!abreSemLote_) {
        Mensagem(QStringLiteral("Nenhum lote satifaz a condição."), QStringLiteral("Aviso"), 2);
    } else if (Filtros.Lote) {
        Mensagem(QStringLiteral("Lote não cadastrado."), QStringLiteral("Aviso"), 2);
        // The number found nothing, so it is dropped and the search repeated on the other filters:
        // a reference with number 123 becomes the reference alone. Lote is false in the second
        // call, so this can't repeat a second time.
        Filtros.NumLot.clear();
        Filtros.Lote = false;
        Avisa();
        return Pesquisa();
    } else {
        Mensagem(QStringLiteral("Não há nenhum lote cadastrado para esse produto."), QStringLiteral("Aviso"),
                 2);
    }
    return false;
}

void TAchaLot::LinhaAtual() {
    TDataSet& q = dm_.qrDin_Lote;
    // A closed result leaves the choice as it is; an open but empty one clears it.
    if (!q.Active()) return;
    if (q.IsEmpty()) {
        escolhido_ = TLoteEscolhido();
        return;
    }
    escolhido_ = LoteDaLinha(q, "NOMFOR", "ULTNOMFOR");
    dm_.CarregaSaldoLote(escolhido_.CodFil, escolhido_.Sequen, soAtivos_);
}

bool TAchaLot::Confirma() {
    const TLoteEscolhido& l = escolhido_;
    // The batch key, supplier, reference and number must all be filled; the names, FlgPon and
    // PerAba may be blank. LocalizaLote later reads confirmado_ to know that OK was accepted.
    if (Branco(l.CodFil) || Branco(l.Sequen) || Branco(l.FilFor) || Branco(l.CodFor) || Branco(l.RefPro) ||
        Branco(l.NumLot)) {
        Mensagem(QStringLiteral("Nenhum lote foi selecionado"), QStringLiteral("Erro"), 0);
        return false;
    }
    confirmado_ = true;
    return true;
}

// Three ways out: no row for the number, which fails unless AbreSemLote; one row, taken at once;
// or a choice by supplier or in the dialog. The loop runs twice at most, the second time without
// the caller's supplier.
bool TAchaLot::LocalizaLote(TArgumentosLote& A, bool AbreSemLote, bool SoEstoquesAtivos) {
    for (;;) {
        // Read once per object; later calls start from the settings still in memory.
        if (!iniCarregado_) CarregaIni();
        confirmado_ = false;
        iniCarregado_ = true;
        abreSemLote_ = AbreSemLote;
        soAtivos_ = SoEstoquesAtivos;
        LimpaFiltros();
        // The stored box may be ticked, but the caller's permission overrules it.
        if (!PermiteLotesInativos) Filtros.LotesInativos = false;
        dm_.AbreBuscasNumLot(A.FilMat, A.CodMat, A.CodCor, A.CodTam, A.NumLot);
        TDataSet& numeros = dm_.qr_BuscasNumLot;
        const int linhas = numeros.RecordCount();
        if (linhas == 0 && !AbreSemLote) {
            A.Limpa();
            return false;
        }
        if (linhas == 1) {
            // the key and the number stay as given
            PoeLote(LoteDaLinha(numeros, "NOMCLI", "ULTNOM"), A, false);
            return true;
        }
        if (!Branco(A.FilFor) && !Branco(A.CodFor)) {
            // the caller's supplier picks its batch among those of the number
            bool achou = false;
            // The loop must stop on the matching row, because LoteDaLinha then reads the batch
            // from that position.
            for (numeros.First(); !numeros.Eof(); numeros.Next())
                if (numeros.FieldByName(QStringLiteral("FILFOR"))
                            ->AsString()
                            .compare(A.FilFor, Qt::CaseInsensitive) == 0 &&
                    numeros.FieldByName(QStringLiteral("CODFOR"))
                            ->AsString()
                            .compare(A.CodFor, Qt::CaseInsensitive) == 0) {
                    achou = true;
                    break;
                }
            if (achou) {
                Escolhe(LoteDaLinha(numeros, "NOMCLI", "ULTNOM"));
                confirmado_ = true;
                break;
            }
            // No batch of that supplier: with the supplier cleared the next pass skips this block
            // and goes on to the dialog. Without the clearing, the loop would never end.
            A.FilFor.clear();
            A.CodFor.clear();
            continue;
        }
        // the dialog, on the item's reference (fixed) and the typed number
        escolhido_ = TLoteEscolhido();
        // Any row found carries the item's reference; with none, it is looked up from the item's
        // key.
        QString ref = linhas > 0 ? numeros.FieldByName(QStringLiteral("REFPRO"))->AsString()
                                 : dm_.ReferenciaGrade(A.FilMat, A.CodMat, A.CodCor, A.CodTam);
        Filtros.Referencia = true;
        Filtros.RefPro = ref;
        SelecionaReferencia(ref);
        Filtros.Lote = !Branco(A.NumLot);
        Filtros.NumLot = Filtros.Lote ? A.NumLot : QString();
        Avisa();
        // The result is not tested: the dialog opens even when nothing was found, so the user can
        // change the filters.
        Pesquisa();
        // Its return value isn't used either; confirmado_, set by Confirma, decides below.
        if (MostraDialogo) MostraDialogo();
        break;
    }
    if (!confirmado_) {
        A.Limpa();
        return false;
    }
    // The number is copied too, since the batch chosen in the dialog may have another one than was
    // typed.
    PoeLote(escolhido_, A, true);
    return true;
}
