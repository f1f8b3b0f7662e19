#pragma once
// Named, typed installation parameters (TT_PCS declares them, TT_IPC holds their values). The
// factory reads the most specific active value: series, then fiscal printer, then branch, then
// the general value.

#include "foundation/NVUEnumeradores.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TCustomConnection;
class TUniQuery;

class TParamCfgSistema {
  public:
    virtual ~TParamCfgSistema() = default;
    TParamCfgSistema(const TParamCfgSistema&) = delete;
    TParamCfgSistema& operator=(const TParamCfgSistema&) = delete;

    const QString& Nome() const { return FNome; }
    TEnumTipoParametro Tipo() const { return FTipo; }
    // The parameter exists, is active and has the requested type.
    bool Declarado = false;
    // A value row was read.
    bool Encontrado = false;

  protected:
    // A blank name raises "Nome do parâmetro não informado".
    TParamCfgSistema(const QString& nome, TEnumTipoParametro tipo);

  private:
    QString FNome;
    TEnumTipoParametro FTipo;
};

class TParamCfgSistemaTxt : public TParamCfgSistema {
  public:
    explicit TParamCfgSistemaTxt(const QString& nome) : TParamCfgSistema(nome, TEnumTipoParametro::Texto) {}
    QString Valor;
};

class TParamCfgSistemaNum : public TParamCfgSistema {
  public:
    explicit TParamCfgSistemaNum(const QString& nome)
        : TParamCfgSistema(nome, TEnumTipoParametro::Numerico) {}
    // Fixed point with four decimal places: ten-thousandths.
    qint64 Valor = 0;
    double AsFloat() const { return double(Valor) / 10000.0; }
};

class TParamCfgSistemaBoo : public TParamCfgSistema {
  public:
    explicit TParamCfgSistemaBoo(const QString& nome)
        : TParamCfgSistema(nome, TEnumTipoParametro::Booleano) {}
    bool Valor = false;
};

// Blank context texts mean the caller has no such context. The caller owns what Cria* returns.
class TFabricaParamCfgSistema {
  public:
    TFabricaParamCfgSistema() = delete;

    static std::unique_ptr<TParamCfgSistemaTxt> CriaTxt(TCustomConnection* conexao, const QString& nome,
                                                        const QString& filial,
                                                        const QString& filialECF = QString(),
                                                        const QString& numeroECF = QString(),
                                                        const QString& serie = QString());
    static std::unique_ptr<TParamCfgSistemaNum> CriaNum(TCustomConnection* conexao, const QString& nome,
                                                        const QString& filial,
                                                        const QString& filialECF = QString(),
                                                        const QString& numeroECF = QString(),
                                                        const QString& serie = QString());
    static std::unique_ptr<TParamCfgSistemaBoo> CriaBoo(TCustomConnection* conexao, const QString& nome,
                                                        const QString& filial,
                                                        const QString& filialECF = QString(),
                                                        const QString& numeroECF = QString(),
                                                        const QString& serie = QString());

    // The reads Cria* makes for these names at these levels (PostgreSQL; none otherwise), each a
    // query ready to be handed ahead (TCustomQuery::Instrucao, TCustomConnection::Antecipa).
    static std::vector<std::unique_ptr<TUniQuery>>
    ConsultasLeitura(TCustomConnection* conexao, const QStringList& nomes, const QString& filial,
                     const QString& filialECF = QString(), const QString& numeroECF = QString(),
                     const QString& serie = QString());
    // Those reads sent ahead together in one round trip: a caller holding a TRespostasAntecipadas
    // on the connection then creates each of them without reaching the server again.
    static void AntecipaLeituras(TCustomConnection* conexao, const QStringList& nomes, const QString& filial,
                                 const QString& filialECF = QString(), const QString& numeroECF = QString(),
                                 const QString& serie = QString());

    // Sets the declared flag; raises when the parameter is declared with another type.
    static void ConfereTipo(TCustomConnection* conexao, TParamCfgSistema* parametro);
    // The value of the most specific applicable level (invalid when the parameter is not
    // declared or no value applies); sets the found flag.
    static QVariant LeValor(TCustomConnection* conexao, TParamCfgSistema* parametro, const QString& filial,
                            const QString& filialECF, const QString& numeroECF, const QString& serie);

    // The statement LeValor runs, in the dialect of the current database kind. Its parameters
    // are NOMPCS and, for the levels given, FILIPC, FILECF, NUMECF and CODSER.
    static QStringList MontaSQLValor(const QString& filial, const QString& filialECF,
                                     const QString& numeroECF, const QString& serie);
};
