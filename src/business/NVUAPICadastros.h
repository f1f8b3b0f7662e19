#pragma once
// Registry objects exchanged with the head-office middleware: customer and its categories,
// unit of measure, price table, payment plan, product or service, and the vehicle of a plate
// look-up. Each has a companion "Helper" class whose DoJSON reads it from a JSON object and
// ParaJSON writes it (member order is part of the signed text).
// Money and weights are 64-bit ten-thousandths.

#include "business/NVUNorvelObject.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUJSONUtil.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

// The platform's zero date-time (30/12/1899 00:00).
QDateTime DataHoraZeroAPI();

class TCategoria : public TNorvelObject {
  public:
    explicit TCategoria(const QString& chave = QString()) : TNorvelObject(chave) {}
    QString Descricao;
    QString CodigoExterno;
};

class TMedida : public TNorvelObject {
  public:
    explicit TMedida(const QString& chave = QString()) : TNorvelObject(chave), UniMed(chave) {}
    bool Medati = false;
    QString UniMed;
    QString Desmed;
};

// Roles of a partner, one bit each.
enum class TPapelParceiro : std::uint16_t {
    Cliente = 1,
    ClienteTransportadora = 4,
    AdministradoraDeCartao = 8,
    Fornecedor = 16,
    IndicadorVenda = 32,
    Marca = 64,
    TecnicoInterno = 128,
    Motorista = 256,
    Representante = 512,
    Transportador = 1024,
    TecnicoExterno = 2048
};

// Placeholder of the checkout's partner key; only the empty key is supported.
class TParceiroChaveCheckout : public TNorvelObject {
  public:
    explicit TParceiroChaveCheckout(const QString& chave = QString());
};

class TParceiro : public TNorvelObject {
  public:
    // FilCli and CodCli come from the key: characters 1-3 and 4 onward.
    explicit TParceiro(const QString& chave = QString());

    QString FilCli, CodCli, FilVin, CodVin, RazaoSocial;
    qint32 CodigoPais = 0;
    QString Documento, DocumentoVinculado, Documento2, Sufram;
    TEnumTipoPessoa TipoPessoa = TEnumTipoPessoa::Nenhum;
    std::uint16_t Papeis = std::uint16_t(TPapelParceiro::Cliente);
    bool VendaAoConsumidor = false;
    TEnumRegimeTributario RegimeTributario = TEnumRegimeTributario::Regime0;
    QString SigEst, NomeFantasia, eMail;
    QDateTime DatNas = DataHoraZeroAPI();
    TEnumSexo CodSex = TEnumSexo::Nenhum;
    QString Observ, CelularDDD, Celular, Documento2Orgao, Documento2Uf;
    QDateTime Documento2Emissao = DataHoraZeroAPI();
    TEnumEstadoCivil EstadoCivil = TEnumEstadoCivil::Nenhum;
    QDateTime DataOperacao = DataHoraZeroAPI();
    bool Revenda = false, Isento = false;
    QString InscricaoEstadual, TipoDocumento, FilEnd;
    qint32 NumEnd = 0;
    qint32 FidelizacaoChave = 0;
    QDateTime VencimentoLimiteCredito = DataHoraZeroAPI();
    qint64 ValorLimiteCredito = 0;
    TEnumDenegado Denegado = TEnumDenegado::Denegado1;
    QString CodigoExterno, CodigoExternoVinculo;
    bool OptanteMEI = false;
    bool Contribuinte = false;

    bool TemPapel(TPapelParceiro papel) const { return (Papeis & std::uint16_t(papel)) != 0; }
    // Created empty on first read.
    TCategoria* GetCategoria1();
    TCategoria* GetCategoria2();
    TCategoria* GetCategoria3();
    // Take the category over; the one held before is freed.
    void SetCategoria1(TCategoria* c);
    void SetCategoria2(TCategoria* c);
    void SetCategoria3(TCategoria* c);
    bool TemCategoria(int n) const;
    TParceiroChaveCheckout* ChaveCheckout() const { return FChaveCheckout.get(); }

  private:
    std::unique_ptr<TCategoria> FCategorias[3];
    std::unique_ptr<TParceiroChaveCheckout> FChaveCheckout;
};

class TTabelaDePrecos : public TNorvelObject {
  public:
    explicit TTabelaDePrecos(const QString& chave = QString()) : TNorvelObject(chave) {}
    QString Descricao;
    QString Filial;
    qint32 Codigo = 0;
};

class TPlanoDePagamento : public TNorvelObject {
  public:
    explicit TPlanoDePagamento(const QString& chave = QString()) : TNorvelObject(chave) {}
    QString Descricao;
    QString Filial;
    QString Codigo;
};

class TProdutoServico : public TNorvelObject {
  public:
    explicit TProdutoServico(const QVariant& chave = QVariant()) : TNorvelObject(chave.toString()) {}

    QString NomPro, CodEan, CodAnt;
    TEnumTipoItem CodFps = TEnumTipoItem::Outras;
    QString CodNcm;
    qint32 Cod_Ex = 0;
    QString GenNcm, CodSrv;
    qint64 PerIcm = 0;
    QString Codanp, SitIpi, CodExt, RefPro, RefBas;
    qint32 Codcor = 0, Codtam = 0;
    QString Filmat, Desmat, Espmat, Codmat;
    QString NatBcc, IipTpr;
    qint32 CodigoExcessaoIPI = 0;
    double FatCon = 0;
    QString FilMar, CodMar, ReferenciaVenda;
    bool Kit = false;
    TEnumOrigemProduto OrigemProduto = TEnumOrigemProduto::Nenhum;
    QString CodCEST, CodEnqIPI;
    qint32 Classe1 = 0, Classe2 = 0, Classe3 = 0, Classe4 = 0, Departamento = 0;
    qint64 PercentualImpostoImportacao = 0;
    bool UsaLote = false, UsaEmbalagem = false;
    qint64 PesoLiquido = 0, PesoBruto = 0;
    QString CodigoFiscal;
    TEnumTipoTributacao TipoTributacao = TEnumTipoTributacao::Nenhum;
    QString NomeSubDivisao, NomeDivisao, SubDivisao, Divisao;
    bool LoteIndividualizadoDNA = false;
    QString Observacao, DesSrv;
    QString ProdutoServicoChave, GradeProdutoServicoChave, ChaveAlternativa;
    qint32 CodMdv = 0;

    TMedida* GetMedida() const { return FMedida.get(); }
    TMedida* GetMedidaVenda() const { return FMedidaVenda.get(); }
    TMedida* GetMedidaCompra() const { return FMedidaCompra.get(); }
    // Take the unit over; the one held before is freed.
    void SetMedida(TMedida* m);
    void SetMedidaVenda(TMedida* m);
    void SetMedidaCompra(TMedida* m);

  private:
    std::unique_ptr<TMedida> FMedida, FMedidaVenda, FMedidaCompra;
};

// The vehicle found by a plate look-up (read only).
class TRetornoConsultaPlacaVeiculo : public TNorvelObject {
  public:
    TRetornoConsultaPlacaVeiculo() : TNorvelObject(QString()) {}
    QString Placa, Cor, Marca, Modelo, Cilindrada;
    qint32 AnoFabricacao = 0, AnoModelo = 0;
};

// ---- readers and writers: DoJSON gives none for an absent object, ParaJSON none for an absent object ----

class TCategoriaHelper {
  public:
    static std::unique_ptr<TCategoria> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(const TCategoria* categoria);
};

class TMedidaHelper {
  public:
    static std::unique_ptr<TMedida> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(const TMedida* medida);
};

class TParceiroHelper {
  public:
    static std::unique_ptr<TParceiro> DoJSON(const TJSONValue* objeto);
    // Absent categories are written as empty ones (and created in the partner).
    static std::optional<TJSONValue> ParaJSON(TParceiro* parceiro);
};

class TTabelaDePrecosHelper {
  public:
    static std::unique_ptr<TTabelaDePrecos> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(const TTabelaDePrecos* tabela);
};

class TPlanoDePagamentoHelper {
  public:
    static std::unique_ptr<TPlanoDePagamento> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(const TPlanoDePagamento* plano);
    // Filial followed by Codigo; empty when Filial is empty.
    static QString MontaChave(const QString& Filial, const QString& Codigo);
};

class TProdutoServicoHelper {
  public:
    static std::unique_ptr<TProdutoServico> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(const TProdutoServico* produto);
    // The key of the grade and of the product as written.
    static QString GradeChave(const TProdutoServico& p);
    static QString ProdutoChave(const TProdutoServico& p);
    // True for 8, 12, 13 or 14 digits whose last is the GS1 check digit of the others.
    static bool GTINValido(const QString& codigo);
};

class TRetornoConsultaPlacaVeiculoHelper {
  public:
    static std::unique_ptr<TRetornoConsultaPlacaVeiculo> DoJSON(const TJSONValue* objeto);
};

// ---- wire conventions shared with the campaign document ----
namespace APIJSON {
void Texto(TJSONValue& o, const char* nome, const QString& valor);
void Moeda(TJSONValue& o, const char* nome, qint64 valor);
void Inteiro(TJSONValue& o, const char* nome, qint32 valor);
void Logico(TJSONValue& o, const char* nome, bool valor);
void Data(TJSONValue& o, const char* nome, const QDateTime& valor);
// A float with at most 4 decimals, travelling as ten-thousandths.
void Quantidade(TJSONValue& o, const char* nome, double valor);
void Numero(TJSONValue& o, const char* nome, double valor);
void Objeto(TJSONValue& o, const char* nome, std::optional<TJSONValue> valor);

QString LeTexto(const TJSONValue* o, const char* nome);
qint64 LeMoeda(const TJSONValue* o, const char* nome);
qint32 LeInteiro(const TJSONValue* o, const char* nome);
bool LeLogico(const TJSONValue* o, const char* nome);
QDateTime LeData(const TJSONValue* o, const char* nome);
double LeQuantidade(const TJSONValue* o, const char* nome);
const TJSONValue* LeObjeto(const TJSONValue* o, const char* nome);
// Ten-thousandths of a float, halves to even.
qint64 DezMilesimos(double valor);
// A new object whose first member is "Chave".
TJSONValue NovoComChave(const QString& chave);
} // namespace APIJSON
