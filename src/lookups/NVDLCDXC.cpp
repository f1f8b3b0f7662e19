/*
 * Finds the rows of TT_DESXCLI that fit a customer's order line, either one line at a time or many
 * lines in one statement. Both builders share the value conditions and treat a blank restriction
 * as no restriction, so a change to a rule in one has to be made in the other as well. The
 * single-line statement feeds both the yes/no question and the choice, which opens it in qrDXC,
 * reads the row taken and closes it again. The many-line answers come back keyed by ChaveAcordo,
 * so a caller finds a line's answer by building the same key from the same values.
 */
#include "lookups/NVDLCDXC.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

#include <QHash>

#include <cstring>

TdmAchaAcordoComercial* dmAchaAcordoComercial = nullptr;

namespace {
// What makes an agreement apply to a sale of the total and unit values given (parameters or
// columns): its minimum sale value, a value off the unit value can take, and its validity.
QStringList CondicoesValorAcordo(const QString& Total, const QString& Unitario) {
    // The pieces form one condition and must stay in this order: the parenthesis opened before the
    // 'V' case closes only after the last OR. For type 'V' a negative value must be smaller than
    // the unit value: with a unit value of 50, -49.99 fits and -50 does not, while any positive
    // value fits. Type 'F' needs a positive value, and other types anything but zero. A null
    // VLRVEN fails the first comparison, so such a row never applies.
    return {QStringLiteral("AND DXC.VLRVEN <= %1").arg(Total),
            QStringLiteral("AND (   (DXC.TIPACO = 'V' AND ((ABS(DXC.ACORDO) < %1 AND DXC.ACORDO < 0) OR "
                           "(DXC.ACORDO > 0)) )")
                .arg(Unitario),
            QStringLiteral("OR (DXC.TIPACO = 'F' AND DXC.ACORDO > 0 )"),
            QStringLiteral("OR (DXC.TIPACO NOT IN ('V','F') AND DXC.ACORDO <> 0 ) )"),
            QStringLiteral("AND ( DXC.DATVAL IS NULL OR TRUNC(DXC.DATVAL) >= TRUNC(Agora()) )")};
}

// The statement's lines for the restrictions a line has (one bit each: branch, the four classes,
// plan, product), made once: a save asks it for every line.
const QStringList& LinhasConsultaAcordo(unsigned Restricoes) {
    // One cache per thread, so no lock is needed. Seven bits allow at most 128 entries. The
    // returned reference points into the hash and a later insert may move it, so the caller copies
    // the lines at once.
    thread_local QHash<unsigned, QStringList> feitas;
    auto it = feitas.constFind(Restricoes);
    if (it != feitas.constEnd()) return *it;
    QStringList c;
    // The two LEFT JOINs only bring descriptions: an agreement whose type or plan has none still
    // comes back, with that column null.
    c << QStringLiteral("SELECT DXC.TIPACO, DXC.ACORDO,") << QStringLiteral("DXC.FILPGT, DXC.CODPGT,")
      << QStringLiteral("DTIPACO.DESDOM AS DESTIPACO,") << QStringLiteral("PGT.APEPGT AS DESPGT, DXC.VLRVEN")
      << QStringLiteral("FROM TT_DESXCLI DXC")
      << QStringLiteral("LEFT JOIN TT_DOM DTIPACO ON DTIPACO.CODARQ = 'DSC'")
      << QStringLiteral("AND DTIPACO.NOMCPO = 'TIPACO'") << QStringLiteral("AND DTIPACO.CODCHR = DXC.TIPACO")
      << QStringLiteral("LEFT JOIN TT_PLA PGT ON DXC.FILPGT = PGT.FILPGT")
      << QStringLiteral("AND DXC.CODPGT = PGT.CODPGT") << QStringLiteral("WHERE DXC.FILCLI = :FILCLI")
      << QStringLiteral("AND DXC.CODCLI = :CODCLI")
      << CondicoesValorAcordo(QStringLiteral(":VLRTOT"), QStringLiteral(":VLRUNI"));
    // A null column in the agreement means it holds for every branch, and the same pattern serves
    // the classes, the plan and the product below. When the line itself has no branch the
    // condition is left out altogether, so agreements of any branch fit.
    if (Restricoes & 1) c << QStringLiteral("AND ( DXC.FILVEN IS NULL OR DXC.FILVEN = :FILVEN )");
    // The bits 2, 4, 8 and 16 stand for CLASS1 to CLASS4, so a mask of 5 restricts by the branch
    // and by CLASS2.
    for (int i = 0; i < 4; ++i)
        if (Restricoes & (2u << i))
            c << QStringLiteral("AND ( DXC.CLASS%1 IS NULL OR DXC.CLASS%1 = :CLASS%1 )").arg(i + 1);
    if (Restricoes & 32)
        c << QStringLiteral("AND ( DXC.FILPGT IS NULL OR (DXC.FILPGT = :FILPGT AND DXC.CODPGT = :CODPGT) )");
    if (Restricoes & 64)
        c << QStringLiteral("AND ( DXC.FILMAT IS NULL OR (DXC.FILMAT = :FILMAT AND DXC.CODMAT = :CODMAT")
          << QStringLiteral("AND DXC.CODCOR = :CODCOR AND DXC.CODTAM = :CODTAM) )");
    return *feitas.insert(Restricoes, c);
}
} // namespace

// Builds the values and the mask together: each bit is set beside the values its lines name, so
// the text never has a parameter left without a value. A line with only a branch and a second
// class gives the mask 1 + 4 = 5 and six values, the four fixed ones plus FILVEN and CLASS2.
TComandoSQL MontaConsultaAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& l) {
    TComandoSQL c;
    // each name once: the values go straight in, a save builds this for every line twice
    c.Parametros.reserve(13);
    const auto valor = [&c](QString Nome, const QVariant& Valor) {
        c.Parametros.emplace_back(std::move(Nome), Valor);
    };
    valor(QStringLiteral("FILCLI"), FilCli);
    valor(QStringLiteral("CODCLI"), CodCli);
    valor(QStringLiteral("VLRTOT"), l.ValorTotal);
    valor(QStringLiteral("VLRUNI"), l.ValorUnitario);
    unsigned restricoes = 0;
    if (!l.FilVen.trimmed().isEmpty()) {
        restricoes |= 1;
        valor(QStringLiteral("FILVEN"), l.FilVen);
    }
    const QString* classes[] = {&l.Class1, &l.Class2, &l.Class3, &l.Class4};
    for (int i = 0; i < 4; ++i) {
        if (classes[i]->trimmed().isEmpty()) continue;
        restricoes |= 2u << i;
        // The class goes as a number, so " 12 " is sent as 12; a text that is not a number becomes
        // 0.
        valor(QStringLiteral("CLASS") + QString::number(i + 1), classes[i]->trimmed().toInt());
    }
    if (!l.FilPgt.trimmed().isEmpty()) {
        restricoes |= 32;
        valor(QStringLiteral("FILPGT"), l.FilPgt);
        valor(QStringLiteral("CODPGT"), l.CodPgt);
    }
    // The branch of the product decides alone whether the product restricts; its code, colour and
    // size follow without a test of their own.
    if (!l.FilMat.trimmed().isEmpty()) {
        restricoes |= 64;
        valor(QStringLiteral("FILMAT"), l.FilMat);
        valor(QStringLiteral("CODMAT"), l.CodMat);
        valor(QStringLiteral("CODCOR"), l.CodCor);
        valor(QStringLiteral("CODTAM"), l.CodTam);
    }
    c.Linhas = LinhasConsultaAcordo(restricoes);
    return c;
}

TdmAchaAcordoComercial::TdmAchaAcordoComercial(TCustomConnection* Db) : db_(Db) {
    qrDXC.Name = QStringLiteral("qrDXC");
    // The first instance created becomes the shared one; later instances leave the pointer as it
    // is.
    if (!dmAchaAcordoComercial) dmAchaAcordoComercial = this;
}

TdmAchaAcordoComercial::~TdmAchaAcordoComercial() {
    // Only the registered instance clears the pointer, so destroying a second one does not take
    // the shared module away from its users.
    if (dmAchaAcordoComercial == this) dmAchaAcordoComercial = nullptr;
}

void TdmAchaAcordoComercial::AbreConsulta(const QString& FilCli, const QString& CodCli,
                                          const TLinhaAcordo& l) {
    qrDXC.Close();
    qrDXC.SetConnection(Conexao());
    MontaConsultaAcordo(FilCli, CodCli, l).AplicaEm(qrDXC);
    qrDXC.Open();
    // The format is set after Open, on the field of the result just opened.
    FormataCampoNumerico(qrDXC.FieldByName(QStringLiteral("ACORDO")), 18, 4);
}

int TdmAchaAcordoComercial::ExisteAcordo(const QString& FilCli, const QString& CodCli,
                                         const TLinhaAcordo& l) {
    // The answer does not come through qrDXC; closing it only keeps the rows of an earlier line
    // from staying on view.
    qrDXC.Close();
    return ExisteAcordoComercial(Conexao(), FilCli, CodCli, l) ? 1 : 0;
}

TCustomConnection* TdmAchaAcordoComercial::Conexao() const {
    // The connection given at construction wins over the program's own; with neither the result is
    // null, which ExisteAcordoComercial turns into an exception.
    return db_ ? db_ : (dmGeral ? &dmGeral->Db : nullptr);
}

bool ExisteAcordoComercial(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                           const TLinhaAcordo& Linha) {
    if (!Db) throw EDatabaseError(QStringLiteral("Conexão não definida"));
    // the statement and values a query of it would send: an answer read ahead is taken
    const TComandoSQL c = MontaConsultaAcordo(FilCli, CodCli, Linha);
    return Db->ExecuteNamed(c.Texto(), c.Parametros)->Rows() > 0;
}

TComandoSQL MontaConsultaAcordos(const QString& FilCli, const QString& CodCli,
                                 const std::vector<TLinhaAcordo>& Linhas) {
    // These lists run in parallel: position i in each belongs to line i. UNNEST puts them side by
    // side as one row per line, so every turn of the loop must add exactly one element to every
    // list, null included.
    QVariantList vlrtot, vlruni, filven, class1, class2, class3, class4, filpgt, codpgt, filmat, codmat,
        codcor, codtam, linha;
    QVariantList* classes[] = {&class1, &class2, &class3, &class4};
    // a value left empty goes as null: the line is not restricted by it
    const auto valorOuNulo = [](const QString& Valor, const QVariant& Dado) {
        return Valor.trimmed().isEmpty() ? QVariant() : Dado;
    };
    for (size_t i = 0; i < Linhas.size(); ++i) {
        const TLinhaAcordo& l = Linhas[i];
        vlrtot << l.ValorTotal;
        vlruni << l.ValorUnitario;
        filven << valorOuNulo(l.FilVen, l.FilVen);
        const QString* c[] = {&l.Class1, &l.Class2, &l.Class3, &l.Class4};
        for (int k = 0; k < 4; ++k)
            *classes[k] << valorOuNulo(*c[k], c[k]->trimmed().toInt());
        // Only the branch of the plan and of the product turns into null. The codes beside them
        // can go as they are, since the statement skips their comparison when that branch is null.
        filpgt << valorOuNulo(l.FilPgt, l.FilPgt);
        codpgt << l.CodPgt;
        filmat << valorOuNulo(l.FilMat, l.FilMat);
        codmat << l.CodMat;
        codcor << l.CodCor;
        codtam << l.CodTam;
        linha << int(i);
    }
    TComandoSQL c;
    // The casts give each array its element type, which an array holding nothing but nulls could
    // not show by itself.
    c.Add(QStringLiteral("SELECT L.NV_LINHA"));
    c.Add(QStringLiteral(
        "  FROM UNNEST(CAST(:VLRTOT AS NUMERIC[]), CAST(:VLRUNI AS NUMERIC[]),"
        " CAST(:FILVEN AS VARCHAR[]), CAST(:CLASS1 AS NUMERIC[]), CAST(:CLASS2 AS NUMERIC[]),"
        " CAST(:CLASS3 AS NUMERIC[]), CAST(:CLASS4 AS NUMERIC[]), CAST(:FILPGT AS VARCHAR[]),"
        " CAST(:CODPGT AS VARCHAR[]), CAST(:FILMAT AS VARCHAR[]), CAST(:CODMAT AS VARCHAR[]),"
        " CAST(:CODCOR AS NUMERIC[]), CAST(:CODTAM AS NUMERIC[]), CAST(:NV_LINHA AS INT4[]))"));
    c.Add(
        QStringLiteral("       AS L (VLRTOT, VLRUNI, FILVEN, CLASS1, CLASS2, CLASS3, CLASS4, FILPGT, CODPGT,"
                       " FILMAT, CODMAT, CODCOR, CODTAM, NV_LINHA)"));
    // EXISTS rather than a join keeps one row per line: a line that three agreements fit still
    // returns its place once.
    c.Add(QStringLiteral(" WHERE EXISTS (SELECT 1 FROM TT_DESXCLI DXC"));
    c.Add(QStringLiteral("WHERE DXC.FILCLI = :FILCLI"));
    c.Add(QStringLiteral("AND DXC.CODCLI = :CODCLI"));
    c.Linhas << CondicoesValorAcordo(QStringLiteral("L.VLRTOT"), QStringLiteral("L.VLRUNI"));
    // Here the blank restriction is tested in the statement, because the text is the same for all
    // lines. A line of branch '01' fits agreements of '01' or of no branch but not of '02', and a
    // line without a branch fits them all.
    c.Add(QStringLiteral("AND ( L.FILVEN IS NULL OR DXC.FILVEN IS NULL OR DXC.FILVEN = L.FILVEN )"));
    for (int i = 1; i <= 4; ++i)
        c.Add(QStringLiteral("AND ( L.CLASS%1 IS NULL OR DXC.CLASS%1 IS NULL OR DXC.CLASS%1 = L.CLASS%1 )")
                  .arg(i));
    c.Add(QStringLiteral("AND ( L.FILPGT IS NULL OR DXC.FILPGT IS NULL"
                         " OR (DXC.FILPGT = L.FILPGT AND DXC.CODPGT = L.CODPGT) )"));
    // The last parenthesis of this piece closes the EXISTS, so a further condition on the
    // agreement has to go before it.
    c.Add(QStringLiteral(
        "AND ( L.FILMAT IS NULL OR DXC.FILMAT IS NULL OR (DXC.FILMAT = L.FILMAT"
        " AND DXC.CODMAT = L.CODMAT AND DXC.CODCOR = L.CODCOR AND DXC.CODTAM = L.CODTAM) ) )"));
    c.Add(QStringLiteral(" ORDER BY L.NV_LINHA"));
    c.Parametros = {{QStringLiteral("FILCLI"), FilCli}, {QStringLiteral("CODCLI"), CodCli},
                    {QStringLiteral("VLRTOT"), vlrtot}, {QStringLiteral("VLRUNI"), vlruni},
                    {QStringLiteral("FILVEN"), filven}, {QStringLiteral("CLASS1"), class1},
                    {QStringLiteral("CLASS2"), class2}, {QStringLiteral("CLASS3"), class3},
                    {QStringLiteral("CLASS4"), class4}, {QStringLiteral("FILPGT"), filpgt},
                    {QStringLiteral("CODPGT"), codpgt}, {QStringLiteral("FILMAT"), filmat},
                    {QStringLiteral("CODMAT"), codmat}, {QStringLiteral("CODCOR"), codcor},
                    {QStringLiteral("CODTAM"), codtam}, {QStringLiteral("NV_LINHA"), linha}};
    return c;
}

QString ChaveAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& l) {
    // the numbers by their bits, the texts as they are, each text closed by a separator: made for
    // every line of a save twice, so nothing is formatted
    QString k;
    // The four numbers take 16 characters and the eleven separators 11, which leaves 53 for the
    // texts before the string has to grow.
    k.reserve(80);
    // Each number fills exactly four characters, lowest 16 bits first, and so needs no separator:
    // 70000 gives 0x1170, 1, 0, 0. Doubles are compared by their bits, so two totals that differ
    // only by rounding have different keys.
    const auto numero = [&k](auto Valor) {
        quint64 bits = 0;
        static_assert(sizeof(Valor) <= sizeof(bits));
        std::memcpy(&bits, &Valor, sizeof(Valor));
        for (int i = 0; i < 4; ++i)
            k += QChar(char16_t(bits >> (16 * i)));
    };
    // Without the separator the customers "1" + "23" and "12" + "3" would share a key. Texts are
    // not trimmed, so a trailing blank also makes another key.
    const auto texto = [&k](const QString& Texto) {
        k += Texto;
        k += QChar(0x1f);
    };
    numero(l.ValorTotal);
    numero(l.ValorUnitario);
    numero(qint64(l.CodCor));
    numero(qint64(l.CodTam));
    for (const QString* t : {&FilCli, &CodCli, &l.FilMat, &l.CodMat, &l.Class1, &l.Class2, &l.Class3,
                             &l.Class4, &l.FilVen, &l.FilPgt, &l.CodPgt})
        texto(*t);
    return k;
}

QHash<QString, bool> AcordosDasLinhas(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                                      const std::vector<TLinhaAcordo>& Linhas) {
    QHash<QString, bool> respostas;
    // No connection or no lines gives an empty hash instead of an exception, unlike the question
    // for a single line.
    if (!Db || Linhas.empty()) return respostas;
    const TComandoSQL c = MontaConsultaAcordos(FilCli, CodCli, Linhas);
    const auto r = Db->ExecuteNamed(c.Texto(), c.Parametros);
    // The statement returns only the lines that have an agreement, so every flag starts at 0. Of
    // three lines with the rows 0 and 2 returned, the flags end as 1, 0, 1.
    std::vector<char> com(Linhas.size(), 0);
    for (int i = 0; i < r->Rows(); ++i) {
        const int linha = r->Value(i, 0).toInt();
        if (linha >= 0 && size_t(linha) < com.size()) com[size_t(linha)] = 1;
    }
    respostas.reserve(qsizetype(Linhas.size()));
    for (size_t i = 0; i < Linhas.size(); ++i)
        respostas.insert(ChaveAcordo(FilCli, CodCli, Linhas[i]), com[i] != 0);
    return respostas;
}

int TdmAchaAcordoComercial::EscolheAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& l,
                                          TAcordo& Acordo) {
    // Cleared before any check, so with every status but saAplicado the caller gets an empty
    // agreement.
    Acordo = TAcordo{};
    const QString aviso = QStringLiteral("Aviso");
    if (FilCli.trimmed().isEmpty() || CodCli.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Cliente não Informado."), aviso, 1);
        return saSemDados;
    }
    // Only a negative value is refused here; zero goes on to the search.
    if (l.ValorUnitario < 0) {
        Mensagem(QStringLiteral("Valor de Venda não Informado."), aviso, 1);
        return saSemDados;
    }
    int status = saNenhum;
    try {
        AbreConsulta(FilCli, CodCli, l);
        if (!qrDXC.IsEmpty()) {
            // The cursor goes to the end before the rows are counted, then back to the first,
            // which is the row taken when it is the only one and where the dialog starts.
            qrDXC.Last();
            const int linhas = qrDXC.RecordCount();
            qrDXC.First();
            if (linhas == 1)
                status = saAplicado;
            else
                status = (MostraDialogo && MostraDialogo()) ? saAplicado : saCancelado;
            if (status == saAplicado) {
                // The values come from the current row, the one the dialog left selected, so they
                // must be copied before qrDXC is closed.
                Acordo.TipAco = qrDXC.FieldByName(QStringLiteral("TIPACO"))->AsString();
                Acordo.Acordo = qrDXC.FieldByName(QStringLiteral("ACORDO"))->AsFloat();
                Acordo.FilPgtAcordo = qrDXC.FieldByName(QStringLiteral("FILPGT"))->AsString();
                Acordo.CodPgtAcordo = qrDXC.FieldByName(QStringLiteral("CODPGT"))->AsString();
                Acordo.VlrVen = qrDXC.FieldByName(QStringLiteral("VLRVEN"))->AsFloat();
            }
        }
    } catch (...) {
        // A failure in the query or in the dialog must not leave the result open; the exception
        // still goes on to the caller.
        qrDXC.Close();
        throw;
    }
    qrDXC.Close();
    return status;
}
