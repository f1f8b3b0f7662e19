/*
 * Validates the inputs of the stock movement search, loads the movements and works out the balance
 * before and after each one; it also supplies the grid's columns and the print's heading texts.
 * Pesquisa runs the whole sequence: checks, movement query, opening balance in TRMOV, then
 * CalculaSaldos, which needs both datasets open. The inputs of the last accepted search are kept
 * in entradas_ for the period title. The datasets belong to dm_ and are shared with the screen, so
 * opening or closing them here shows there at once.
 */
#include "lookups/NvUhimov.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUVersao.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <algorithm>

void MensagemSimples(const QString& Texto) {
    Dialogs().MessageDlg(Texto, TituloSistema, TMsgDlgType::mtCustom, mbOK);
}

namespace {
// Ends a failed check in one statement: shows the text, records the field and returns false for
// the caller to pass on. An empty text shows nothing, for cases where the message has already
// appeared.
bool Para(TCampoMovimento* Campo, TCampoMovimento Onde, const QString& Texto) {
    if (!Texto.isEmpty()) MensagemSimples(Texto);
    if (Campo) *Campo = Onde;
    return false;
}
} // namespace

THistoricoMovimento::THistoricoMovimento(TDmHisMov& Dm) : dm_(Dm) {}

// Only a text of length zero counts as Vazia; blanks go on to the lookup. When found, the record
// stays open in LocalizaGrade, where the screen reads the captions and Pesquisa takes the key.
THistoricoMovimento::TReferencia THistoricoMovimento::SaiReferencia(const QString& Texto) {
    if (Texto.isEmpty()) return TReferencia::Vazia;
    if (!dm_.AbreGrade(Texto)) {
        MensagemSimples(QStringLiteral("A Referência não existe!..."));
        return TReferencia::NaoExiste;
    }
    return TReferencia::Encontrada;
}

// Returns true with the balances calculated, or false with the field at fault in Campo, which may
// be null. The checks stop at the first failure, and an earlier result is left untouched until
// they all pass.
bool THistoricoMovimento::Pesquisa(const TEntradasMovimento& e, TCampoMovimento* Campo) {
    if (Campo) *Campo = TCampoMovimento::Nenhum;
    if (e.Filial.trimmed().isEmpty())
        return Para(Campo, TCampoMovimento::Filial, QStringLiteral("Informe a Filial!..."));
    if (e.Referencia.trimmed().isEmpty())
        return Para(Campo, TCampoMovimento::Referencia, QStringLiteral("Informe a Referência!..."));
    // After a cancel the record is closed, so it is looked up here. SaiReferencia has already
    // shown its message, hence the empty text.
    if (!dm_.LocalizaGrade.Active() && SaiReferencia(e.Referencia) != TReferencia::Encontrada)
        return Para(Campo, TCampoMovimento::Referencia, QString());
    if (e.Estoque.trimmed().isEmpty())
        return Para(Campo, TCampoMovimento::Estoque, QStringLiteral("Informe o Estoque!..."));
    if (!e.Inicio.isValid())
        return Para(Campo, TCampoMovimento::Inicio, QStringLiteral("Informe o Período Inicial!..."));
    if (!e.Fim.isValid())
        return Para(Campo, TCampoMovimento::Fim, QStringLiteral("Informe o Período Final!..."));
    // A period of a single day is accepted; only an end before the start is refused.
    if (e.Fim < e.Inicio)
        return Para(Campo, TCampoMovimento::Inicio,
                    QStringLiteral("O Período Inicial deve ser menor do que o Período Final!..."));
    if (dm_.EhKit(e.Referencia))
        return Para(
            Campo, TCampoMovimento::Referencia,
            QStringLiteral("O produto informado é um Kit! Movimentação apenas dos produtos que compõem "
                           "este Kit!"));
    // daysTo counts the days between the dates, so 1 to 31 January gives 30 and a single day gives
    // 0. A refusal leaves Campo as Nenhum because no field is wrong.
    if (e.Inicio.daysTo(e.Fim) > DiasSemPergunta &&
        Mensagem(QStringLiteral("Esta pesquisa fará uma busca demorada. Confirma mesmo assim?"),
                 QStringLiteral("Movimentação de Produtos"), 3) != mrYes)
        return false;

    entradas_ = e;
    TFiltroMovimento f;
    f.Filial = e.Filial;
    // The key comes from the open LocalizaGrade record, not from the text in e.Referencia.
    f.Chave = dm_.ChaveGrade();
    f.Estoque = e.Estoque.trimmed().toInt();
    f.Inicio = e.Inicio;
    f.Fim = e.Fim;
    f.Ordem = e.Ordem;
    TQuery& q = dm_.qrDin_Estoque;
    q.Close();
    q.SetConnection(dm_.Conexao());
    MontaSQLMovimentos(f).AplicaEm(q);
    q.Open();
    // The previous balance is shown only in date order; in the other orders neighbouring rows do
    // not continue one another's balance.
    q.FieldByName(QStringLiteral("SALANT"))->Visible = e.Ordem == TOrdemMovimento::Data;
    for (const char* oculto : {"TIPMOV", "CODFIL", "SITMOV", "CUSREP", "SEQUEN"})
        if (TField* c = q.FindField(QLatin1String(oculto))) c->Visible = false;
    // A period without movements gets one row dated at its end, so there is a line to carry the
    // balance and the search for the first date below finds one.
    if (q.IsEmpty()) {
        q.Append();
        q.FieldByName(QStringLiteral("DATMOV"))->SetAsDateTime(QDateTime(e.Fim, QTime(0, 0)));
        q.Post();
    }

    // the balance before the period: at the end of the day before its first movement
    QDate primeiro;
    // The earliest date is searched for because the rows may be ordered by nature or quantity:
    // rows dated 12, 5 and 9 March give the 5th, and TRMOV then brings the balance at the end of
    // the 4th.
    for (q.First(); !q.Eof(); q.Next()) {
        const QDate d = q.FieldByName(QStringLiteral("DATMOV"))->AsDateTime().date();
        if (!primeiro.isValid() || d < primeiro) primeiro = d;
    }
    q.First();
    dm_.TRMOV.Close();
    dm_.TRMOV.SetConnection(dm_.Conexao());
    MontaSQLSaldoAnterior(f, primeiro).AplicaEm(dm_.TRMOV);
    dm_.TRMOV.Open();

    FormataCampoNumerico(q.FieldByName(QStringLiteral("QTDMOV")), 10, 4);
    FormataCampoNumerico(q.FieldByName(QStringLiteral("VLRMOV")), 10, 2);
    FormataCampoNumerico(q.FieldByName(QStringLiteral("SALANT")), 12, 4);
    FormataCampoNumerico(q.FieldByName(QStringLiteral("SALATU")), 12, 4);
    FormataCampoNumerico(q.FieldByName(QStringLiteral("CUSREP")), 10, 4);
    CalculaSaldos();
    return true;
}

// Writes the running balance into the rows of qrDin_Estoque, starting from the balance in TRMOV.
// Row numbers are collected first, so the calculation can follow the dates while the rows keep
// their displayed order.
void THistoricoMovimento::CalculaSaldos() {
    TQuery& q = dm_.qrDin_Estoque;
    struct TLinha {
        int RecNo;
        QDateTime Data;
        qint64 Sequencia;
    };
    std::vector<TLinha> linhas;
    q.DisableControls();
    try {
        for (q.First(); !q.Eof(); q.Next())
            linhas.push_back({q.RecNo(), q.FieldByName(QStringLiteral("DATMOV"))->AsDateTime(),
                              q.FieldByName(QStringLiteral("SEQUEN"))->AsLargeInt()});
        // in date order, whatever the order shown: each row's balance is the true one
        std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha& a, const TLinha& b) {
            // Movements with the same date and time follow SEQUEN, so the balance does not depend
            // on the display order.
            if (a.Data != b.Data) return a.Data < b.Data;
            return a.Sequencia < b.Sequencia;
        });
        double saldo = dm_.TRMOV.FieldByName(QStringLiteral("SALANT"))->AsFloat();
        for (const TLinha& l : linhas) {
            q.SetRecNo(l.RecNo);
            q.Edit();
            q.FieldByName(QStringLiteral("SALANT"))->SetAsFloat(saldo);
            // A row with SITMOV "C" shows the balance but does not change it. Starting at 100, a
            // row of 10, a "C" row of 5 and a row of -3 end at 110, 110 and 107.
            if (q.FieldByName(QStringLiteral("SITMOV"))->AsString() != QLatin1String("C"))
                saldo += q.FieldByName(QStringLiteral("QTDMOV"))->AsFloat();
            q.FieldByName(QStringLiteral("SALATU"))->SetAsFloat(saldo);
            q.Post();
        }
        q.First();
    } catch (...) {
        // The controls are enabled again before the error goes on; otherwise the grid would stay
        // frozen.
        q.EnableControls();
        throw;
    }
    q.EnableControls();
}

// Closes the product record too, so the next search has to look the reference up again.
void THistoricoMovimento::Cancela() {
    dm_.qrDin_Estoque.Close();
    dm_.TRMOV.Close();
    dm_.LocalizaGrade.Close();
}

// One column per entry, split by tabs: field, width, then title, where "~" separates the lines of
// the two-line headings.
QStringList THistoricoMovimento::Layout() {
    return {QStringLiteral("SALANT\t10\tSaldo~Anterior\tT\t"),
            QStringLiteral("QTDMOV\t10\tQtd.\tT\t"),
            QStringLiteral("SALATU\t10\tSaldo~Atual\tT\t"),
            QStringLiteral("VLRMOV\t10\tValor~Movimento\tT\t"),
            QStringLiteral("DATMOV\t10\tData\tT\t"),
            QStringLiteral("DOCUME\t19\tDocumento\tT\t"),
            QStringLiteral("NATURE\t40\tNatureza\tT\t"),
            QStringLiteral("APEUSU\t10\tUsuário\tT\t"),
            QStringLiteral("SITUACAO\t9\tSituação\tT\t"),
            QStringLiteral("NOMCLI\t20\tNome/Razão Social\tT\t"),
            QStringLiteral("ULTNOM\t20\tSobrenome/Fantasia\tT\t"),
            QStringLiteral("MOVIMENTA_ESTOQUE\t15\tMovimenta\tT\t")};
}

// Uses the period of the last accepted search, not what the screen holds now.
QString THistoricoMovimento::TituloPeriodo() const {
    return QStringLiteral("Histórico de Movimentação do Produto   -   De: ") + DateToStr(entradas_.Inicio) +
           QStringLiteral(" Até ") + DateToStr(entradas_.Fim);
}

QString THistoricoMovimento::Empresa() {
    dm_.AbreFilial();
    const QString nome = dm_.Filial.IsEmpty()
                             ? QString()
                             : dm_.Filial.FieldByName(QStringLiteral("NOMEMP"))->AsString().trimmed();
    return nome + QStringLiteral("    -    ") + QStringLiteral("Estoques");
}

// Puts a point after the first character and keeps the next two: a base of "512" gives "Versão
// 5.12".
QString THistoricoMovimento::Versao() {
    return QStringLiteral("Versão ") + VersaoBase.left(1) + QLatin1Char('.') + VersaoBase.mid(1, 2);
}
