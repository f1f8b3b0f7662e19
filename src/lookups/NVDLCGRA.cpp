/*
 * Holds the queries of a product search: the class names and sizes from the configuration, the
 * brand, the supplier, the vehicles a product fits and the lists for the filters. Queries with a
 * fixed text get it once in the constructor, and the methods that open them only set connection
 * and values. Commands built elsewhere go through Abre, or through Valor when a single value is
 * wanted. The configuration stays open between calls and is shared by the methods that read class
 * names, class sizes and the zero price rule.
 */
#include "lookups/NVDLCGRA.h"

#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "shell/NVDSEMBDE.h"
#include "platform/SysUtils.h"

TdmAchaGra* dmAchaGra = nullptr;

TdmAchaGra::TdmAchaGra(TCustomConnection* Db) : db_(Db) {
    qrDin_Grade.Name = QStringLiteral("qrDin_Grade");
    // With cached updates, changes made to the rows stay in memory until they are applied, so they
    // do not reach the database by themselves.
    qrDin_Grade.CachedUpdates = true;
    qrBuscas.Name = QStringLiteral("qrBuscas");
    CFG.Name = QStringLiteral("CFG");
    // A class with no name still gets a default title but has the size 0, so the size tells
    // whether the class was named. With 'Linha' in class1, CLASS1 is 'Linha' and TAMCL1 is 5; with
    // null they are '1ª Classe' and 0.
    CFG.SQL.Assign(QStringList{
        QStringLiteral("select cast(coalesce(class1,'1ª Classe') as varchar(254)) as CLASS1,"),
        QStringLiteral("       cast(coalesce(class2,'2ª Classe') as varchar(254)) as CLASS2,"),
        QStringLiteral("       cast(coalesce(class3,'3ª Classe') as varchar(254)) as CLASS3,"),
        QStringLiteral("       cast(coalesce(class4,'4ª Classe') as varchar(254)) as CLASS4,"),
        QStringLiteral("       coalesce(Length(class1),0) as TAMCL1, coalesce(Length(class2),0) as TAMCL2,"),
        QStringLiteral("       coalesce(Length(class3),0) as TAMCL3, coalesce(Length(class4),0) as TAMCL4,"),
        QStringLiteral("       prezer"), QStringLiteral("  from tt_cfg")});
    Marca.Name = QStringLiteral("Marca");
    Marca.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI"), QStringLiteral("  FROM TV_MAR"),
                                 QStringLiteral(" WHERE FILCLI = :FILMAR"),
                                 QStringLiteral("   AND CODCLI = :CODMAR")});
    Fornecedor.Name = QStringLiteral("Fornecedor");
    Fornecedor.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI, ULTNOM FROM TT_CLI"),
                                      QStringLiteral("WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")});
    qr_SaldoEstoque.Name = QStringLiteral("qr_SaldoEstoque");
    qrUsoGeral.Name = QStringLiteral("qrUsoGeral");
    qr_GradeXModelo.Name = QStringLiteral("qr_GradeXModelo");
    // The LEFT JOINs keep an application whose model, engine or other description is missing, with
    // those columns null. CODINT joins the four key parts: '01', '000123', 0 and 0 give
    // '0100012300'. A null part would make the whole code null.
    qr_GradeXModelo.SQL.Assign(QStringList{
        QStringLiteral("SELECT DMTD.DESMTD, DVEI.DESVEI, DMDV.DESMDV, DMOT.DESCMO, DMOT.CILIND,"),
        QStringLiteral(
            "       GXM.ANOINI, GXM.ANOFIM, GXM.ANOINIPROD, GXM.ANOFIMPROD, DIV.NOMEXT AS DIVISA,"),
        QStringLiteral("       GRA.REFPRO,"),
        QStringLiteral("       CAST(TRIM(GRA.FILMAT) || TRIM(GRA.CODMAT) || GRA.CODCOR || GRA.CODTAM AS "
                       "VARCHAR(18)) AS CODINT,"),
        QStringLiteral("       GXM.DATINC, GXM.ATU_EM, GXM.FILMAT, GXM.CODMAT, GXM.CODCOR, GXM.CODTAM"),
        QStringLiteral("  FROM TT_GRAXMDV GXM"),
        QStringLiteral("  LEFT OUTER JOIN TD_MDV DMDV ON DMDV.CODTAB = GXM.CODMDV"),
        QStringLiteral("  LEFT OUTER JOIN TD_VEI DVEI ON DVEI.CODTAB = DMDV.CODVEI"),
        QStringLiteral("  LEFT OUTER JOIN TD_MTD DMTD ON DMTD.CODTAB = DVEI.CODMTD"),
        QStringLiteral("  LEFT OUTER JOIN TD_MOT DMOT ON DMOT.CODTAB = GXM.CODMOT"),
        QStringLiteral("  LEFT OUTER JOIN TT_DIV DIV ON DIV.CODITE = GXM.CODCOR"),
        QStringLiteral("  LEFT OUTER JOIN TT_GRA GRA ON GRA.FILMAT = GXM.FILMAT AND GRA.CODMAT = GXM.CODMAT"),
        QStringLiteral("                            AND GRA.CODCOR = GXM.CODCOR AND GRA.CODTAM = GXM.CODTAM"),
        QStringLiteral(" WHERE GXM.FILMAT = :FILMAT"), QStringLiteral("   AND GXM.CODMAT = :CODMAT"),
        QStringLiteral("   AND GXM.CODCOR = :CODCOR"), QStringLiteral("   AND GXM.CODTAM = :CODTAM"),
        QStringLiteral(" ORDER BY DMTD.DESMTD, DVEI.DESVEI, DMDV.DESMDV, DMOT.DESCMO")});
    // A query added to the class has to join this list as well to read its columns in the same
    // way.
    for (TUniQuery* q : {&qrDin_Grade, &qrBuscas, &CFG, &Marca, &Fornecedor, &qr_SaldoEstoque, &qrUsoGeral,
                         &qr_GradeXModelo})
        q->SpecificOptions << QStringLiteral("PostgreSQL.UnknownAsString=True");
    CFG.SpecificOptions << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False");
    // The first instance alone becomes the shared one, and the destructor clears the pointer only
    // for that instance.
    if (!dmAchaGra) dmAchaGra = this;
}

TdmAchaGra::~TdmAchaGra() {
    if (dmAchaGra == this) dmAchaGra = nullptr;
}

TCustomConnection* TdmAchaGra::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    // There is no null result here: without a connection the call fails at once, so the methods
    // below use what they get without a test.
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

void TdmAchaGra::Abre(TUniQuery& Query, const TComandoSQL& Comando) {
    // The query is closed before its connection and text change, and opened last, when the command
    // has supplied both text and values.
    Query.Close();
    Query.SetConnection(Conexao());
    Comando.AplicaEm(Query);
    Query.Open();
}

QString TdmAchaGra::Valor(const TComandoSQL& Comando) {
    Abre(qrUsoGeral, Comando);
    // The value is copied out before the query is closed. No row gives a null string, and only the
    // first column of the first row is read. Since qrUsoGeral is shared, whatever it held before
    // the call is lost.
    const QString v = qrUsoGeral.IsEmpty() ? QString() : qrUsoGeral.Fields(0)->AsString();
    qrUsoGeral.Close();
    return v;
}

void TdmAchaGra::AbreConfiguracao() {
    CFG.Close();
    CFG.SetConnection(Conexao());
    CFG.Open();
}

int TdmAchaGra::TamanhoClasse(int Nivel) {
    // The configuration is opened on first use and then kept, so later calls cost no query. A
    // change in the table is seen only after AbreConfiguracao runs again.
    if (!CFG.Active()) AbreConfiguracao();
    if (CFG.IsEmpty()) return 0;
    // Nivel must be from 1 to 4, since it completes the column name: 2 reads TAMCL2.
    return CFG.FieldByName(QStringLiteral("TAMCL") + QString::number(Nivel))->AsInteger();
}

QString TdmAchaGra::NomeClasse(int Nivel) {
    if (!CFG.Active()) AbreConfiguracao();
    // Without a configuration row even the default title is missing, because it is made by the
    // statement for a row that exists.
    if (CFG.IsEmpty()) return {};
    return CFG.FieldByName(QStringLiteral("CLASS") + QString::number(Nivel))->AsString();
}

bool TdmAchaGra::PermitePrecoZero() {
    // Reopened on every call, so the rule follows the table as it stands now; this also refreshes
    // the class names and sizes. Only 'T' allows the zero price, so null or a missing row means
    // no.
    AbreConfiguracao();
    return !CFG.IsEmpty() && CFG.FieldByName(QStringLiteral("PREZER"))->AsString() == QLatin1String("T");
}

bool TdmAchaGra::PromocaoPorFilial() {
    return ExisteFuncionalidade(Conexao(), QStringLiteral("FILPRO_FPP"));
}

void TdmAchaGra::AbreMarca(const QString& Filial, const QString& Codigo) {
    // Only the values change between calls, as the text was set in the constructor. The result is
    // left open for the caller to read, and it is empty when the brand does not exist.
    Marca.Close();
    Marca.SetConnection(Conexao());
    Marca.ParamByName(QStringLiteral("FILMAR"))->SetValue(Filial);
    Marca.ParamByName(QStringLiteral("CODMAR"))->SetValue(Codigo);
    Marca.Open();
}

void TdmAchaGra::AbreFornecedor(const QString& Filial, const QString& Codigo) {
    Fornecedor.Close();
    Fornecedor.SetConnection(Conexao());
    Fornecedor.ParamByName(QStringLiteral("FILCLI"))->SetValue(Filial);
    Fornecedor.ParamByName(QStringLiteral("CODCLI"))->SetValue(Codigo);
    Fornecedor.Open();
}

void TdmAchaGra::AbreAplicacoes(const QString& FilMat, const QString& CodMat, int CodCor, int CodTam) {
    // All four key parts are bound, so the result covers one exact colour and size of the product
    // and not its other variations.
    qr_GradeXModelo.Close();
    qr_GradeXModelo.SetConnection(Conexao());
    qr_GradeXModelo.ParamByName(QStringLiteral("FILMAT"))->SetValue(FilMat);
    qr_GradeXModelo.ParamByName(QStringLiteral("CODMAT"))->SetValue(CodMat);
    qr_GradeXModelo.ParamByName(QStringLiteral("CODCOR"))->SetValue(CodCor);
    qr_GradeXModelo.ParamByName(QStringLiteral("CODTAM"))->SetValue(CodTam);
    qr_GradeXModelo.Open();
}

QHash<int, QStringList> TdmAchaGra::ListasFiltros(const std::vector<int>& Tipos) {
    TCustomConnection* c = Conexao();
    // Declared before the reads are sent and alive until the return, so it spans both the sending
    // and the loop that uses the answers.
    TRespostasAntecipadas respostas(c);
    std::vector<std::pair<int, QString>> pedidos;
    // The text paired with each kind is empty, just as in the ItensDominio call below: both sides
    // must ask the same question for an answer read ahead to fit.
    for (int t : Tipos)
        pedidos.emplace_back(t, QString());
    // the reads of every kind go ahead together; each list's own read is answered from them
    const auto consultas = Dominio().ConsultasItens(pedidos, c);
    std::vector<TCustomConnection::TInstrucao> leituras;
    for (const auto& q : consultas)
        leituras.push_back(q->Instrucao());
    // This has to come before the loop, otherwise each list would go to the database on its own.
    c->Antecipa(leituras);
    QHash<int, QStringList> listas;
    for (int t : Tipos)
        if (!listas.contains(t)) listas.insert(t, Dominio().ItensDominio(t, QString(), {}, c));
    return listas;
}
