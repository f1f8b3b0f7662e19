/*
 * Handles the user-defined attributes of a partner or of one of its addresses, shown as a tree of
 * groups and attributes. A Carrega method first builds the tree for its usage, then opens the
 * stored values and copies them into the items. AlteraValor checks each typed text, updates the
 * item and posts it to the value query, whose changes stay cached until GravaCaracterizacao
 * applies them. Itens and Valores are shared by all these steps, so a load must come before any
 * change, and each load replaces the previous one.
 */
#include "partners/NVUCaracterizacao.h"

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVDCDPARSql.h"
#include "platform/SysUtils.h"

#include <set>

using namespace ParceiroSql;

namespace {

// The catalogue's numbers are written with "."; the user's with ",".
QString ComVirgula(const QString& texto) {
    // Only the first "." is replaced, which is enough for a plain decimal such as "1.5", turned
    // into "1,5" for StrToFloat and for the message.
    QString r = texto;
    const qsizetype i = r.indexOf(QLatin1Char('.'));
    if (i >= 0) r[i] = QLatin1Char(',');
    return r;
}

QString MensagemFaixa(const TItemCaracterizacao& item, const QString& minimo, const QString& maximo) {
    return QStringLiteral("O Valor digitado para o campo ") + item.Titulo +
           QStringLiteral(" deve estar entre: ") + minimo + QStringLiteral(" e ") + maximo +
           QStringLiteral(" .");
}

// Drops the time of day, so that limits and values compare by whole days.
QDate Data(const QString& texto) {
    return StrToDateTime(texto.trimmed()).date();
}

} // namespace

// Orders the items so that a parent comes before its children, with IndicePai as its position in
// the returned list. Passes repeat until one places nothing: if a child is listed before its root,
// the first pass places the root at 0 and the second the child with IndicePai 0. Items whose
// parent never appears, or whose parents form a loop, are left out with everything below them.
std::vector<TItemCaracterizacao> PosicionaItens(std::vector<TItemCaracterizacao> Linhas) {
    std::vector<TItemCaracterizacao> colocados;
    std::vector<bool> feito(Linhas.size(), false);
    const auto posicao = [&](const QString& chave) {
        for (size_t i = 0; i < colocados.size(); ++i)
            if (colocados[i].Chave == chave) return int(i);
        return -1;
    };
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (size_t i = 0; i < Linhas.size(); ++i) {
            if (feito[i]) continue;
            TItemCaracterizacao& l = Linhas[i];
            // Both forms mark a root. The query prefixes the parent code with "0", and a null
            // parent gives an empty text or a bare "0", depending on whether the database treats
            // null as empty text when concatenating.
            if (l.Pai.isEmpty() || l.Pai == QLatin1String("0"))
                l.IndicePai = -1;
            else if ((l.IndicePai = posicao(l.Pai)) < 0)
                continue;
            colocados.push_back(l);
            feito[i] = true;
            mudou = true;
        }
    }
    return colocados;
}

// Checks a text against the item's type, limits and decimals. Types other than "N", "D" and "S"
// pass unchanged, and so does an empty text, since mandatory fields are the concern of
// VerificaObrigatorios.
TConferenciaValor ConfereValor(const TItemCaracterizacao& Item, const QString& Valor) {
    TConferenciaValor r;
    r.Valor = Valor;
    if (Valor.isEmpty()) return r;
    // A refusal also clears the text, so the caller never receives a value that failed.
    const auto recusa = [&](const QString& erro) {
        r.Aceito = false;
        r.Erro = erro;
        r.Valor.clear();
        return r;
    };
    const QString minimo = Item.Minimo.trimmed(), maximo = Item.Maximo.trimmed();
    try {
        if (Item.Tipo == QLatin1String("N")) {
            const double v = StrToFloat(Valor);
            // Limits are inclusive, and a blank one means no limit: the emptiness test comes first
            // so that a blank is never converted.
            if ((!minimo.isEmpty() && v < StrToFloat(ComVirgula(minimo))) ||
                (!maximo.isEmpty() && v > StrToFloat(ComVirgula(maximo))))
                return recusa(MensagemFaixa(Item, ComVirgula(minimo), ComVirgula(maximo)));
            // Without decimals the separator itself is refused, so "10,0" fails although its value
            // is whole.
            if (Item.Decimais <= 0) {
                if (Valor.contains(QLatin1Char(',')) || Valor.contains(QLatin1Char('.')))
                    return recusa(QStringLiteral("O campo ") + Item.Titulo +
                                  QStringLiteral(" não permite valores com decimais."));
                return r;
            }
            for (QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
                const qsizetype i = r.Valor.indexOf(separador);
                if (i < 0 || r.Valor.mid(i + 1).trimmed().size() <= Item.Decimais) continue;
                r.Aviso = QStringLiteral(
                    "A precisão deste valor esta maior que a definida em cadastro. O valor será truncado.");
                // Cuts without rounding: with two decimals "12,349" has its separator at 2, so the
                // first 2 + 1 + 2 characters remain, "12,34".
                r.Valor = r.Valor.left(i + 1 + Item.Decimais);
            }
        } else if (Item.Tipo == QLatin1String("D")) {
            const QDate v = Data(Valor);
            if ((!minimo.isEmpty() && v < Data(minimo)) || (!maximo.isEmpty() && v > Data(maximo)))
                return recusa(MensagemFaixa(Item, minimo, maximo));
        } else if (Item.Tipo == QLatin1String("S")) {
            // Text compares by character code, with case: "B" comes before "a", and "10" before
            // "9".
            if ((!minimo.isEmpty() && Valor < minimo) || (!maximo.isEmpty() && Valor > maximo))
                return recusa(MensagemFaixa(Item, minimo, maximo));
        }
    } catch (const Exception& e) {
        // A text that cannot be converted ends here, and the conversion's own message becomes the
        // refusal.
        return recusa(e.Message);
    }
    return r;
}

// Returns three entries whatever is visible, so positions keep matching the pages; a hidden page
// has an empty title. Only visible pages advance the number: without Farmácia the result is "",
// "&1 - Campos", "&2 - Caracterização".
QStringList TitulosPaginasPersonalizadas(bool Farmacia, bool Campos, bool Caracterizacao) {
    QStringList r;
    int n = 0;
    const std::pair<bool, const char*> paginas[] = {
        {Farmacia, "Farmácia"}, {Campos, "Campos"}, {Caracterizacao, "Caracterização"}};
    for (const auto& [visivel, nome] : paginas)
        r << (visivel ? QStringLiteral("&%1 - ").arg(++n) + QString::fromUtf8(nome) : QString());
    return r;
}

// Lists the table's columns in their dictionary order, leaving out the given keys whatever their
// case. A table the dictionary does not have for this owner gives an empty list.
QStringList ColunasPersonalizadas(TCustomConnection* Db, const QString& Tabela, const QStringList& Chaves) {
    auto q =
        AbreConsulta(Db,
                     {QStringLiteral("SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS"),
                      QStringLiteral(" WHERE OWNER = UPPER(QUALDONO())"),
                      QStringLiteral("   AND TABLE_NAME = :TABELA"), QStringLiteral(" ORDER BY COLUMN_ID")},
                     {{QStringLiteral("TABELA"), AjustaCaixaIdentificador(Tabela)}});
    QStringList r;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString coluna = q->Fields(0)->AsString();
        if (!Chaves.contains(coluna, Qt::CaseInsensitive)) r << coluna;
    }
    return r;
}

TCaracterizacao::TCaracterizacao(TCustomConnection* Db) : db_(Db) {
    const QStringList cli = Lista({"FILCLI", "CODCLI", "CODCRT", "USODET", "DESCRT", "TIPCRT"});
    qr_cli.Name = QStringLiteral("qr_cli");
    qr_cli.SetConnection(Db);
    qr_cli.SQL.SetText(
        QStringLiteral("SELECT FILCLI, CODCLI, CODCRT, USODET, DESCRT, TIPCRT FROM TT_CRTXCLI\n"
                       " WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"));
    // Cached updates hold the rows posted by AlteraValor in memory until ApplyUpdates sends them
    // to the database.
    qr_cli.CachedUpdates = true;
    qr_cli.SetUpdateObject(&up_cli);
    Define(up_cli, QStringLiteral("TT_CRTXCLI"), cli, Lista({"DESCRT"}),
           Lista({"FILCLI", "CODCLI", "CODCRT"}));

    // The values of an address carry the address branch and number in their key, besides the
    // partner's.
    const QStringList end =
        Lista({"FILCLI", "CODCLI", "FILEND", "NUMEND", "CODCRT", "USODET", "DESCRT", "TIPCRT"});
    qr_End.Name = QStringLiteral("qr_End");
    qr_End.SetConnection(Db);
    qr_End.SQL.SetText(QStringLiteral(
        "SELECT FILCLI, CODCLI, FILEND, NUMEND, CODCRT, USODET, DESCRT, TIPCRT FROM TT_CRTXEND\n"
        " WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI AND FILEND = :FILEND AND NUMEND = :NUMEND"));
    qr_End.CachedUpdates = true;
    qr_End.SetUpdateObject(&up_End);
    Define(up_End, QStringLiteral("TT_CRTXEND"), end, Lista({"DESCRT"}),
           Lista({"FILCLI", "CODCLI", "FILEND", "NUMEND", "CODCRT"}));
}

// True when at least one attribute exists for the usage, whether or not any partner has a value
// for it.
bool TCaracterizacao::TemAtributos(QChar Uso) {
    return !AbreConsulta(db_, {QStringLiteral("SELECT CODTAB FROM TD_CRT WHERE USODET = :USO")},
                         {{QStringLiteral("USO"), QString(Uso)}})
                ->IsEmpty();
}

// Rebuilds Itens from the catalogue with no values filled in; MostraValores adds them once the
// value query is open.
void TCaracterizacao::MontaCaracterizacao(QChar Uso) {
    this->Uso = Uso;
    Itens.clear();
    // the groups walked as a tree from their roots; a group whose parent is of another usage
    // comes with a parent that never appears
    const QString arvore =
        MontaSQLArvore(QStringLiteral("CODTAB,PAIDET,DESDET,USODET,ORDDET"), QStringLiteral("TD_DET"),
                       QStringLiteral("CAST(CODTAB AS VARCHAR(10))"),
                       QStringLiteral("CAST(PAIDET AS VARCHAR(10))"), QString(), false);
    // Groups get keys starting with "0" and attributes with "1", so group 5 ("05") and attribute 5
    // ("15") cannot clash. Parent keys start with "0", so only a group can be a parent. Sorting by
    // TIPO first brings the groups before the attributes.
    auto q = AbreConsulta(
        db_,
        {QStringLiteral("SELECT * FROM ("),
         QStringLiteral("SELECT 0 AS TIPO, G.ORDDET AS ORD1, G.DESDET AS ORD2,"),
         QStringLiteral("       '0' || CAST(G.CODTAB AS VARCHAR(10)) AS CHAVE,"),
         QStringLiteral(
             "       COALESCE('0' || CAST(G.PAIDET AS VARCHAR(10)), '') AS PAI, G.DESDET AS TITULO,"),
         QStringLiteral("       CAST(NULL AS VARCHAR(20)) AS MINCRT, CAST(NULL AS VARCHAR(20)) AS MAXCRT,"),
         QStringLiteral("       CAST(0 AS NUMERIC(2)) AS DECCRT, CAST('F' AS CHAR(1)) AS NN_CRT,"),
         QStringLiteral("       CAST(NULL AS CHAR(1)) AS TIPCRT, CAST('F' AS CHAR(1)) AS EDITAVEL"),
         QStringLiteral("  FROM ("),
         arvore,
         QStringLiteral(") G"),
         QStringLiteral(" WHERE G.USODET = :USO"),
         QStringLiteral("UNION ALL"),
         QStringLiteral("SELECT 1, C.ORDCRT, C.DESCRT,"),
         QStringLiteral("       '1' || CAST(C.CODTAB AS VARCHAR(10)),"),
         QStringLiteral("       COALESCE('0' || CAST(C.CODDET AS VARCHAR(10)), ''), C.DESCRT,"),
         QStringLiteral("       C.MINCRT, C.MAXCRT, C.DECCRT, C.NN_CRT, C.TIPCRT, 'T'"),
         QStringLiteral("  FROM TD_CRT C"),
         QStringLiteral(" WHERE C.USODET = :USOCRT"),
         QStringLiteral(") X"),
         QStringLiteral(" ORDER BY TIPO, ORD1, ORD2")},
        {{QStringLiteral("USO"), QString(Uso)}, {QStringLiteral("USOCRT"), QString(Uso)}});
    std::vector<TItemCaracterizacao> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto v = [&](const char* c) { return q->FieldByName(QString::fromLatin1(c))->AsString(); };
        TItemCaracterizacao i;
        i.Chave = v("CHAVE");
        i.Pai = v("PAI");
        i.Titulo = v("TITULO");
        i.Minimo = v("MINCRT");
        i.Maximo = v("MAXCRT");
        i.Decimais = q->FieldByName(QStringLiteral("DECCRT"))->AsInteger();
        i.Obrigatorio = v("NN_CRT") == QLatin1String("T");
        i.Tipo = v("TIPCRT").trimmed();
        i.Editavel = v("EDITAVEL") == QLatin1String("T");
        linhas.push_back(i);
    }
    Itens = PosicionaItens(std::move(linhas));
    // Only items of type "C" have a list of choices, read in its registered order with one query
    // per item.
    for (TItemCaracterizacao& i : Itens) {
        if (i.Tipo != QLatin1String("C")) continue;
        auto l = AbreConsulta(
            db_, {QStringLiteral("SELECT DESLES FROM TD_LCR WHERE CODCRT = :CODCRT ORDER BY ORDLIS")},
            {{QStringLiteral("CODCRT"), i.Codigo()}});
        for (l->First(); !l->Eof(); l->Next())
            i.Lista << l->Fields(0)->AsString();
    }
}

// Matches stored rows to items through the attribute key: code 12 looks for "112". A stored value
// whose attribute is not in the tree is passed over and its row stays untouched.
void TCaracterizacao::MostraValores() {
    for (Valores->First(); !Valores->Eof(); Valores->Next()) {
        const QString chave =
            QLatin1Char('1') + Valores->FieldByName(QStringLiteral("CODCRT"))->AsString().trimmed();
        for (TItemCaracterizacao& i : Itens)
            if (i.Chave == chave) i.Valor = Valores->FieldByName(QStringLiteral("DESCRT"))->AsString();
    }
}

void TCaracterizacao::CarregaCliente(const QString& FilCli, const QString& CodCli) {
    MontaCaracterizacao(QLatin1Char('C'));
    // The order must follow the key names in AlteraValor, which pairs them by position when it
    // fills a new row.
    Dono = {FilCli, CodCli};
    qr_cli.Close();
    // A filter left on would hide stored values from MostraValores, and later from the Locate in
    // AlteraValor.
    qr_cli.SetFiltered(false);
    qr_cli.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qr_cli.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    qr_cli.Open();
    Valores = &qr_cli;
    MostraValores();
}

void TCaracterizacao::CarregaEndereco(const QString& FilCli, const QString& CodCli, const QString& FilEnd,
                                      int NumEnd) {
    MontaCaracterizacao(QLatin1Char('E'));
    // Four entries here make AlteraValor fill the address keys as well; the number is kept as text
    // to share the list with the others.
    Dono = {FilCli, CodCli, FilEnd, QString::number(NumEnd)};
    qr_End.Close();
    qr_End.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qr_End.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    qr_End.ParamByName(QStringLiteral("FILEND"))->SetAsString(FilEnd);
    qr_End.ParamByName(QStringLiteral("NUMEND"))->SetAsInteger(NumEnd);
    qr_End.Open();
    Valores = &qr_End;
    MostraValores();
}

// Returns false only when the text is refused. A position outside the list, a group, or a call
// before any load changes nothing and returns true.
bool TCaracterizacao::AlteraValor(int Indice, const QString& Valor) {
    if (Indice < 0 || Indice >= int(Itens.size()) || !Valores) return true;
    TItemCaracterizacao& item = Itens[size_t(Indice)];
    if (!item.Atributo()) return true;
    TDataSet& v = *Valores;
    // Locate also moves to the row found, and that is the row grava edits; nothing may move the
    // data set between the two.
    const bool existe = v.Locate(QStringLiteral("CODCRT"), item.Codigo());
    const auto grava = [&](const QString& texto) {
        if (v.State() == TDataSetState::dsBrowse) existe ? v.Edit() : v.Append();
        // A new row needs its owner's keys, attribute code, type and usage; an existing one
        // already has them and changes only its text.
        if (!existe) {
            const char* chaves[] = {"FILCLI", "CODCLI", "FILEND", "NUMEND"};
            for (int k = 0; k < Dono.size(); ++k)
                v.FieldByName(QString::fromLatin1(chaves[k]))->SetAsString(Dono[k]);
            v.FieldByName(QStringLiteral("CODCRT"))->SetAsInteger(item.Codigo());
            v.FieldByName(QStringLiteral("TIPCRT"))->SetAsString(item.Tipo);
            v.FieldByName(QStringLiteral("USODET"))->SetAsString(QString(Uso));
        }
        v.FieldByName(QStringLiteral("DESCRT"))->SetAsString(texto);
        v.Post();
    };
    const TConferenciaValor c = ConfereValor(item, Valor);
    if (!c.Aceito) {
        Mensagem(c.Erro, QStringLiteral("Erro"), 0);
        item.Valor.clear();
        // A refused text blanks a value stored before, but creates no row where there was none.
        if (existe) grava(QString());
        return false;
    }
    if (!c.Aviso.isEmpty()) Mensagem(c.Aviso, QStringLiteral("Aviso"), 0);
    // Item and row take the checked text, which may be shorter than the one typed. An emptied
    // field keeps its row with an empty text instead of deleting it.
    item.Valor = c.Valor;
    grava(c.Valor);
    return true;
}

// Reads the items, not the value query, so a text refused by AlteraValor counts as missing.
// Returns one line per missing field, or an empty text when nothing is missing.
QString TCaracterizacao::VerificaObrigatorios() const {
    QString r;
    for (const TItemCaracterizacao& i : Itens)
        if (i.Atributo() && i.Obrigatorio && i.Valor.trimmed().isEmpty())
            r += QStringLiteral("O campo ") + i.Titulo + QStringLiteral(" é obrigatório.\r\n");
    return r;
}

// Sends the cached changes of the last loaded owner, and does nothing before a load. The filter is
// lifted while they are applied and put back on both paths; an error still reaches the caller.
void TCaracterizacao::GravaCaracterizacao() {
    if (!Valores || !Valores->Active()) return;
    const bool filtrado = Valores->Filtered();
    Valores->SetFiltered(false);
    try {
        ApplyUpdates(db_, {Valores});
    } catch (...) {
        Valores->SetFiltered(filtrado);
        throw;
    }
    Valores->SetFiltered(filtrado);
}
