/*
 * Sets up the shared connection and its data sets, and publishes the module through the global
 * dmGeral. The constructor only configures; nothing reaches a server until Conecta is called.
 * Options for both Oracle and PostgreSQL are stored side by side, each under its provider's
 * prefix.
 */
#include "foundation/NVDDB.h"

TdmGeral* dmGeral = nullptr;

TdmGeral::TdmGeral() : Db(QStringLiteral("Db")) {
    Db.ProviderName = QStringLiteral("Oracle");
    Db.SpecificOptions << QStringLiteral("Oracle.Direct=True") << QStringLiteral("PostgreSQL.Charset=latin1");
    Db.LoginPrompt = false;
    Db.Port = 5432;

    qrGeral.Name = QStringLiteral("qrGeral");
    qrGeral.SetConnection(&Db);
    qrGeral.Options.SetFieldsReadOnly = false;
    qrGeral.Options.RequiredFields = false;
    qrGeral.SpecificOptions << QStringLiteral("PostgreSQL.UnknownAsString=True")
                            << QStringLiteral("PostgreSQL.FetchAll=True")
                            << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False");

    qr_Modelo.Name = QStringLiteral("qr_Modelo");
    qr_Modelo.SetConnection(&Db);
    qr_Modelo.CachedUpdates = true;
    qr_Modelo.Options.SetFieldsReadOnly = false;
    qr_Modelo.Options.RequiredFields = false;
    qr_Modelo.SpecificOptions << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False")
                              << QStringLiteral("PostgreSQL.UnknownAsString=True");
    qr_Modelo.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TABELA")});
    ds_Modelo.SetDataSet(&qr_Modelo);
    up_Modelo.InsertSQL.Assign(QStringList{"insert into TABELA", "  (CODFIL, SEQUEN, COLUN1, COLUN2, COLUN3)",
                                           "values", "  (:CODFIL, :SEQUEN, :COLUN1, :COLUN2, :COLUN3)"});
    // The OLD_ parameters carry the key as it was read. The SET list leaves out CODFIL and SEQUEN,
    // so an edited key is not written.
    up_Modelo.ModifySQL.Assign(QStringList{"update TABELA", "set", "  COLUN1 = :COLUN1,",
                                           "  COLUN2 = :COLUN2,", "  COLUN3 = :COLUN3", "where",
                                           "  CODFIL = :OLD_CODFIL and", "  SEQUEN = :OLD_SEQUEN"});
    up_Modelo.DeleteSQL.Assign(
        QStringList{"delete from TABELA", "where", "  CODFIL = :OLD_CODFIL and", "  SEQUEN = :OLD_SEQUEN"});
    qr_Modelo.SetUpdateObject(&up_Modelo);
    // The first module built is the one published; a later one leaves the pointer alone.
    if (!dmGeral) dmGeral = this;
}

TdmGeral::~TdmGeral() {
    if (dmGeral == this) dmGeral = nullptr;
}

void TdmGeral::Conecta(std::uint8_t tipoBanco, const QString& servidor, const QString& banco,
                       const QString& usuario, const QString& senha, const QString& porta) {
    // The old session ends before the target changes, so if a later step raises, Db stays closed
    // rather than on the former server.
    Db.Disconnect();
    DefineDestinoConexao(Db, tipoBanco, servidor, banco, porta);
    Db.Username = usuario;
    Db.Password = senha;
    Db.Connect();
}
