// The statements of the order save that are not a data set's update object: the version lock of
// the header, the NSU, the withdrawal mark, lost sales, online-store receipts, special orders and
// the printed mark. Every value is a bound parameter; every statement runs on the module's
// connection, inside whatever transaction the caller holds.

#include "foundation/NVUFuncoesBanco.h"
#include "order/nvdorder.h"

namespace {

using Valores = std::vector<std::pair<QString, QVariant>>;

// The parameters keep these names even where a table calls the column FILPED, so statements on
// such tables must compare FILPED with :CODFIL.
Valores Chave(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return {{QStringLiteral("CODFIL"), CODFIL},
            {QStringLiteral("TIPPED"), TIPPED},
            {QStringLiteral("NUMPED"), NUMPED}};
}

// The first value of a statement about one document.
QVariant DoPedido(TCustomConnection* db, const QString& sql, const QString& CODFIL, const QString& TIPPED,
                  const QString& NUMPED) {
    return db->SelectValue(sql, Chave(CODFIL, TIPPED, NUMPED));
}

} // namespace

// Reads the stored version and locks the header row against other writers. The lock lasts until
// the transaction ends, so the call protects a save only when made inside the transaction that
// then writes the header.
int TdmOrder::VersaoArmazenada(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    const QVariant v = DoPedido(db_,
                                QStringLiteral("SELECT COALESCE(SIGNAT, 0) FROM TT_ORC\n"
                                               " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED\n"
                                               "   AND NUMPED = :NUMPED\n"
                                               "   FOR UPDATE"),
                                CODFIL, TIPPED, NUMPED);
    // A header with no version yet reads as 0, so -1 is left to mean that the document does not
    // exist.
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

// The header's write earlier in the same save has advanced its version already.
bool TdmOrder::GravaNSU(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED, qint64 NSU) {
    // Gives the header its sequence number once. The condition on CODSEQ makes a second call
    // change no row, and the result is then false, just as for an unknown document; a number
    // already stored is not overwritten.
    Valores v = Chave(CODFIL, TIPPED, NUMPED);
    v.push_back({QStringLiteral("CODSEQ"), NSU});
    return db_->ExecSQL(QStringLiteral("UPDATE TT_ORC SET CODSEQ = :CODSEQ\n"
                                       " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED\n"
                                       "   AND CODSEQ IS NULL"),
                        v) == 1;
}

// Changes only the status. The version in SIGNAT stays as it is, unlike in MarcaImpresso.
void TdmOrder::MarcaDesistencia(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    db_->ExecSQL(QStringLiteral("UPDATE TT_ORC SET FLGEST = 'Y'\n"
                                " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                 Chave(CODFIL, TIPPED, NUMPED));
}

// Brings the lost-sale records in line with the document. On approval the existing rows are kept
// and marked R; otherwise they are rebuilt from the stored header and lines, so both must have
// been written before this call.
void TdmOrder::AtualizaVendasPerdidas(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                      bool Aprovado) {
    const Valores chave = Chave(CODFIL, TIPPED, NUMPED);
    if (Aprovado) {
        db_->ExecSQL(QStringLiteral("UPDATE TT_VPE SET STATUS = 'R'\n"
                                    " WHERE FILPED = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                     chave);
        return;
    }
    // Deleting first keeps repeated saves from doubling the rows. The delete and the insert belong
    // in one transaction, since a failure between them would otherwise lose the old rows.
    db_->ExecSQL(QStringLiteral("DELETE FROM TT_VPE\n"
                                " WHERE FILPED = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                 chave);
    // The inner join gives one record per line, each with its own sequence number: three lines
    // make three rows, and a document without lines ends with none.
    db_->ExecSQL(
        QStringLiteral("INSERT INTO TT_VPE (CODFIL, SEQUEN, FILPED, TIPPED, NUMPED, FILCLI, CODCLI,\n"
                       "                    FILVDD, CODVDD, CODVPE, OBSERV, FILMAT, CODMAT, CODCOR,\n"
                       "                    CODTAM, QTDPER, DATVPE)\n"
                       "SELECT ORC.CODFIL, NEXTVAL('sqvpe'), ORC.CODFIL, ORC.TIPPED, ORC.NUMPED,\n"
                       "       ORC.FILCLI, ORC.CODCLI, ORC.FILVEN, ORC.CODVEN, ORC.CODVPE, ORC.MSGVPE,\n"
                       "       IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, IOR.QTDITE, AGORA()\n"
                       "  FROM TT_ORC ORC\n"
                       " INNER JOIN TT_IOR IOR ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED\n"
                       "                      AND ORC.NUMPED = IOR.NUMPED\n"
                       " WHERE ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED"),
        chave);
}

void TdmOrder::MoveRecebimentos(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                const QString& NUMPED_NOVO) {
    // The key holds the old number for the WHERE clause, while NOVO carries the new one. Branch
    // and type do not change, so receipts can move only between documents that share both.
    Valores v = Chave(CODFIL, TIPPED, NUMPED);
    v.push_back({QStringLiteral("NOVO"), NUMPED_NOVO});
    db_->ExecSQL(QStringLiteral("UPDATE TT_RDV SET NUMPED = :NOVO\n"
                                " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                 v);
}

// The sign of Quantidade picks the procedure. A negative value such as -1 calls PROCESSA_ENCOMENDA
// without a quantity; 0 or more calls ALTERA_ENCOMENDA_PEDIDO with it, so 0 is a real quantity and
// not a missing one.
void TdmOrder::ProcessaEncomenda(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                 int NUMITE, double Quantidade) {
    Valores v = Chave(CODFIL, TIPPED, NUMPED);
    v.push_back({QStringLiteral("NUMITE"), NUMITE});
    // The procedure takes its arguments by position. The document's branch fills the first two,
    // and the quantity, when there is one, must come last.
    QString argumentos = QStringLiteral(":CODFIL, :CODFIL, :TIPPED, :NUMPED, :NUMITE");
    QString nome = QStringLiteral("PROCESSA_ENCOMENDA");
    if (Quantidade >= 0) {
        v.push_back({QStringLiteral("QTDITE"), Quantidade});
        argumentos += QStringLiteral(", :QTDITE");
        nome = QStringLiteral("ALTERA_ENCOMENDA_PEDIDO");
    }
    db_->ExecSQL(MontaSQLChamadaProcedimento(nome, argumentos), v);
}

QString TdmOrder::EstadoImpressao(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    auto q = LeituraEstadoImpressao(CODFIL, TIPPED, NUMPED);
    q->Open();
    // An unknown document and a null mark both give an empty text.
    return q->Eof() ? QString() : q->Fields(0)->Value().toString();
}

// Hands over the prepared read, which the caller owns and opens, as EstadoImpressao does. This
// lets the statement be used apart from its immediate execution.
std::unique_ptr<TQuery> TdmOrder::LeituraEstadoImpressao(const QString& CODFIL, const QString& TIPPED,
                                                         const QString& NUMPED) {
    return CriaConsulta(db_,
                        {QStringLiteral("SELECT ORCIMP FROM TT_ORC\n"
                                        " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED")},
                        Chave(CODFIL, TIPPED, NUMPED));
}

// The printed mark is a change of the document: it advances the version like any other.
void TdmOrder::MarcaImpresso(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    // The version runs from 0 to 99999 and wraps: a null becomes 1, and 99999 becomes 0. Compare
    // versions for equality, not for which is greater. None of these values meets the -1 of
    // VersaoArmazenada.
    db_->ExecSQL(
        QStringLiteral("UPDATE TT_ORC SET ORCIMP = 'T', SIGNAT = MOD(COALESCE(SIGNAT, 0) + 1, 100000)\n"
                       " WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
        Chave(CODFIL, TIPPED, NUMPED));
}

// An unknown partner gives an empty text, the same as a partner whose document is blank.
QString TdmOrder::DocumentoParceiro(const QString& FILCLI, const QString& CODCLI) {
    return db_
        ->SelectValue(QStringLiteral("SELECT NUMDOC FROM TV_PAR WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"),
                      {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}})
        .toString()
        .trimmed();
}

// Counts the rows with origin O and status A. The branch is passed as FILPED but bound under the
// name CODFIL, which is how Chave names it.
int TdmOrder::BasesAbertas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) {
    return DoPedido(db_,
                    QStringLiteral("SELECT COUNT(*) FROM TT_BSC\n"
                                   " WHERE FLGORI = 'O' AND FLGEST = 'A'\n"
                                   "   AND FILPED = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                    FILPED, TIPPED, NUMPED)
        .toInt();
}

// The time comes from the database, through the same AGORA() that stamps the lost-sale rows, so it
// does not depend on the workstation's clock.
QDateTime TdmOrder::Agora() {
    return db_->SelectValue(QStringLiteral("SELECT AGORA() AS AGORA FROM DUAL")).toDateTime();
}

int TdmOrder::AutorizacoesPendentes(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return DoPedido(db_,
                    QStringLiteral("SELECT COUNT(*) FROM TT_AUT\n"
                                   " WHERE FILPED = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED\n"
                                   "   AND FLGEST = 'P'"),
                    CODFIL, TIPPED, NUMPED)
        .toInt();
}

// For a plain consumer the added condition is false for every row, so the data set opens with its
// columns but empty. The text is set anew on each call, which removes that condition for the next
// customer, and both parameters occur in either form.
void TdmOrder::AbreIndicadoresCliente(const QString& FILCLI, const QString& CODCLI, bool Consumidor) {
    qr_ind_cli.Close();
    qr_ind_cli.SQL.SetText(
        QStringLiteral("SELECT * FROM TV_IND_CLI WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI") +
        (Consumidor ? QStringLiteral(" AND 1 = 0") : QString()));
    qr_ind_cli.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FILCLI);
    qr_ind_cli.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CODCLI);
    qr_ind_cli.Open();
}
