// The identification page of the partner form as the user edits it: the person type drives
// captions, visible fields, defaults and the contacts grid; names are trimmed, joined or split;
// marital status and spouse, registration date, country and foreign flag; the documents kept in
// step with the addresses; the two dependent boxes of the finance page.
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUCamposParceiro.h"
#include "partners/NVUEventosControle.h"
#include "partners/NVUGravaCliente.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace CamposParceiro;

namespace {

const QString Brasil = QStringLiteral("1058");

QString Texto(const TDataSet& ds, const char* campo) {
    return Campo(ds, campo)->AsString();
}

// Writes a text into a field only when it differs, so that an unchanged row stays unchanged.
void Escreve(TDataSet& ds, const char* campo, const QString& valor) {
    TField* f = Campo(ds, campo);
    if (f->AsString() == valor && f->IsNull() == valor.isNull()) return;
    Edita(ds);
    f->SetAsString(valor);
}

void Limpa(TDataSet& ds, const char* campo) {
    TField* f = Campo(ds, campo);
    if (f->IsNull()) return;
    Edita(ds);
    f->Clear();
}

void Mostra(std::initializer_list<QWidget*> ws, bool visivel) {
    for (QWidget* w : ws)
        if (w) w->setVisible(visivel);
}

// The contacts grid: the same columns for persons and companies, but for the relation's titles.
QStringList ColunasContatos(bool Fisica) {
    return {QStringLiteral("datnas\t10\tNascimento\tF"),
            QStringLiteral("contat\t44\tContato\tF"),
            QStringLiteral("sexcon\t10\tSexo\tF"),
            QStringLiteral("codddi\t3\tDDI\tF"),
            QStringLiteral("dddcon\t4\tDDD\tF"),
            QStringLiteral("telcon\t10\tFone\tF"),
            QStringLiteral("dddcel\t4\tDDD\tF"),
            QStringLiteral("celcon\t10\tCelular\tF"),
            QStringLiteral("dddfax\t4\tDDD\tF"),
            QStringLiteral("numfax\t10\tFax\tF"),
            QStringLiteral("e_mail\t40\te-Mail\tF"),
            QStringLiteral("NOMTRA\t16\tNome de Tratamento\tF"),
            Fisica ? QStringLiteral("grau\t30\tGrau\tF") : QStringLiteral("grau\t30\tCargo\tF"),
            Fisica ? QStringLiteral("CLASSIFICACAO\t19\tClassificação do Grau\tT")
                   : QStringLiteral("CLASSIFICACAO\t19\tClassificação do Cargo\tT"),
            QStringLiteral("DOCCON\t30\tDocumento\tF"),
            QStringLiteral("RETPRO\t30\tRetira Produto?\tF")};
}

} // namespace

// The handlers of the page, bound once at creation.
void TfrmParceiro::LigaIdentificacao() {
    connect(DBFLGTIP, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { DBFLGTIPCloseUp(); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{DBFLGTIP, DBINSEST, EditDoc})
        TAoSair::Instala(this, w, [this] { Protegido(this, [this] { DBFLGTIPExit(); }); });
    for (TDBEdit* e : {DBNOMCLI, DBULTNOM, DBCONJUGCli, DBDDTCON, DBTELCON2, DBDDCCON, DBCELCON})
        TAoSair::Instala(this, e, [this, e] { Protegido(this, [this, e] { DBNOMCLIExit(e); }); });
    connect(DBESTCIV, &QComboBox::activated, this, [this] {
        Protegido(this, [this] {
            DBESTCIVCloseUp();
            DBESTCIVChange();
        });
    });
    TAoSair::Instala(this, DBDATOPE, [this] { Protegido(this, [this] { DBDATOPEExit(); }); });
    connect(DBCODPAI, &QComboBox::activated, this, [this] { Protegido(this, [this] { DBCODPAIExit(); }); });
    TAoSair::Instala(this, DBCODPAI, [this] { Protegido(this, [this] { DBCODPAIExit(); }); });
    for (TDBCheckBox* c : {DBNAODIV, DBISECHE})
        connect(c, &QCheckBox::clicked, this, [this] { Protegido(this, [this] { DBNAODIVClick(); }); });
    connect(DBSIMPLE, &QCheckBox::clicked, this, [this] { Protegido(this, [this] { DBSIMPLEClick(); }); });
    for (TDBEdit* e : {DBNUMDOC, DBID_ORG, DBID_EST, DBNOMTRA, DBORIRED, DBVLRRED, DBNUMDEP})
        TAoSair::Instala(this, e, [this, e] {
            Protegido(this, [this, e] {
                e->UpdateRecord();
                DBNUMDOCExit();
            });
        });
    TAoSair::Instala(this, DBNUMDOCEND, [this] {
        Protegido(this, [this] {
            DBNUMDOCEND->UpdateRecord();
            DBNUMDOCENDExit();
        });
    });
    connect(EditDoc, &QComboBox::activated, this, [this] { Protegido(this, [this] { EditDocChange(); }); });
    connect(cb_isento, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { cb_isentoChange(); }); });
    connect(cb_TipoEntidade, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { cb_TipoEntidadeCloseUp(); }); });
    TAoSair::Instala(this, DBE_MCON, [this] { Protegido(this, [this] { DBE_MCONExit(); }); });
    // the apostrophe is not part of an alternative code or a city name
    for (QWidget* w : std::initializer_list<QWidget*>{edCodExt, edNOMCID})
        TAoTeclar::Instala(this, w, [](QKeyEvent* e) { return e->text() == QLatin1String("'"); });
}

// ---- person type ----

// Captions, visible fields and defaults follow the person type: a natural person's birth date,
// sex, marital status and spouse; a company's foundation date, corporate and trade names, size
// and kind, main contact.
void TfrmParceiro::DBFLGTIPChange() {
    TQuery& c = dm_->Clientes;
    if (!c.Active()) return;
    const int posicao = DBFLGTIP->currentIndex();
    const bool fisica = posicao == 0;
    const bool une = Cfg(QStringLiteral("UNE_NOME_SOBRENOME")) == QLatin1String("T");
    const bool linha = !c.IsEmpty() || c.State() == TDataSetState::dsInsert;
    if (fisica) LimpaInscricaoEnderecos();
    if (posicao >= 0 && linha) {
        Fichario->setTabText(Fichario->indexOf(Ficha4),
                             fisica ? QStringLiteral("S&PC") : QStringLiteral("&Livre"));
        Fichario->setTabText(Fichario->indexOf(Ficha6),
                             fisica ? QStringLiteral("P&arentes") : QStringLiteral("Cont&atos"));
        pgSPC->setCurrentIndex(fisica ? 0 : 1);
        Fichario->setTabVisible(Fichario->indexOf(CreditScore), UsaCreditScore);
        lblDATNAS->setText(fisica ? QStringLiteral("Nascimento:") : QStringLiteral("Fundação:"));
        Mostra({lblCelular, DBNUMCEL, lblEMail, DBEMAIL, DBDDDCEL, lblCODSEX, DBCODSEX, lblESTCIV, DBESTCIV},
               fisica);
        Mostra({lblNUMDOCEnd, DBNUMDOCEND, DBINSMUNEND, lblINSMUNEnd}, !fisica);
        Mostra({lblINSESTEnd, DBINSESTEND}, true);
        if (TQuery& p = dm_->Parentes; p.Active()) {
            if (TField* f = p.FindField(QStringLiteral("CONTAT")))
                f->DisplayLabel = fisica ? QStringLiteral("Parentes") : QStringLiteral("Contatos");
            if (TField* f = p.FindField(QStringLiteral("CODREL")))
                f->DisplayLabel =
                    fisica ? QStringLiteral("Grau Parentesco") : QStringLiteral("Cargo Ocupado");
        }
        gdParentes->Selected.Assign(ColunasContatos(fisica));
        gdParentes->ApplySelected();
        if (!fisica) {
            if (une) {
                const bool unidos = NomesUnidos;
                LayoutNomes(false);
                if (unidos) UnirNome(false);
            }
            lblNome->setText(QStringLiteral("Razão Social:"));
            lblSobrenome->setText(QStringLiteral("Nome Fantasia:"));
            grbConjuge->setTitle(posicao == 4 ? QStringLiteral("Proprietário:")
                                              : QStringLiteral("Contato Principal:"));
            grbConjuge->show();
            grbSPCConjuge->hide();
            if (posicao == 2) {
                if (EmEdicao(c)) {
                    if (Vazio(Campo(c, "DETTIP"))) Escreve(c, "DETTIP", QStringLiteral("O"));
                    if (Vazio(Campo(c, "ENTISE"))) Escreve(c, "ENTISE", QStringLiteral("T"));
                }
            } else {
                Limpa(c, "DETTIP");
                if (Texto(c, "ENTISE") == QLatin1String("T")) Escreve(c, "ENTISE", QStringLiteral("F"));
            }
            if (Campo(c, "CODSEX")->AsInteger() != 0) Escreve(c, "CODSEX", QStringLiteral("0"));
            if (Campo(c, "ESTCIV")->AsInteger() != 0) Escreve(c, "ESTCIV", QStringLiteral("0"));
        } else {
            if (!une) {
                lblNome->setText(QStringLiteral("Nome:"));
                lblSobrenome->setText(QStringLiteral("Sobrenome:"));
            } else {
                if (!NomesUnidos) UnirNome(true);
                LayoutNomes(true);
            }
            grbConjuge->setTitle(QStringLiteral("Cônjuge:"));
            Limpa(c, "DETTIP");
            if (Campo(c, "ESTCIV")->IsNull() || Campo(c, "ESTCIV")->AsInteger() == 0)
                Escreve(c, "ESTCIV", QStringLiteral("1"));
            const int estciv = Campo(c, "ESTCIV")->AsInteger();
            const bool conjuge = estciv == 2 || estciv == 5;
            grbConjuge->setVisible(conjuge);
            grbSPCConjuge->setVisible(conjuge);
            if (!conjuge && Campo(c, "SEXCON")->AsInteger() != 0) Escreve(c, "SEXCON", QStringLiteral("0"));
        }
        Mostra({DBPOREMP, DBTIPEMP, lb_PorteEmpresa, lb_TipoEmpresa}, posicao == 1);
    }
    const bool pode = PodeAlterarParceiro();
    QLabel* legendas[] = {DBlblData1, DBlblData2, DBlblData3};
    TDBDateEdit* datas[] = {DBDATA01, DBDATA02, DBDATA03};
    bool alguma = false;
    for (int i = 0; i < 3; ++i) {
        const QString legenda = Cfg(QStringLiteral("DATA%1").arg(i + 1));
        legendas[i]->setText(legenda);
        const bool oferecida = !legenda.isEmpty() && pode;
        datas[i]->setEnabled(oferecida);
        alguma = alguma || oferecida;
    }
    grbOutrasDatas->setEnabled(alguma);
    const bool entidade = DBFLGTIP->Value() == QLatin1String("2");
    Mostra({lb_TipoEntidade, cb_TipoEntidade}, entidade);
    ck_IMPISE->setVisible(entidade && linha && Texto(c, "DETTIP") == QLatin1String("E"));
    AtualizaCaptionContatos();
    VerificaCRC();
    tipoAplicado_ = DBFLGTIP->Value();
}

// A type chosen in the list: the spouse code group follows the marital status; another type
// than the one shown drops the spouse data and is applied.
void TfrmParceiro::DBFLGTIPCloseUp() {
    TQuery& c = dm_->Clientes;
    if (!c.Active()) return;
    const QString estciv = Texto(c, "ESTCIV");
    const QString tipo = DBFLGTIP->Value();
    gb_CodConjuge->setVisible(estciv == QLatin1String("2") ||
                              (estciv == QLatin1String("5") && tipo == QLatin1String("0")));
    if (tipo == tipoAplicado_) return;
    LimpaConjuge();
    Escreve(c, "FLGTIP", tipo);
    DBFLGTIPChange();
}

// Leaving the type, the state registration or the document type: the addresses' copies of the
// partner's state registration follow the type.
void TfrmParceiro::DBFLGTIPExit() {
    if (!ClientesAberto() && dm_->Clientes.State() != TDataSetState::dsInsert) return;
    const bool fisica = DBFLGTIP->currentIndex() == 0;
    lblINSESTEnd->setText(fisica ? QStringLiteral("Inscrição Rural/Outros")
                                 : QStringLiteral("Inscr. Estadual:"));
    Mostra({DBNUMDOCEND, lblNUMDOCEnd, DBINSMUNEND, lblINSMUNEnd}, !fisica);
    if (fisica)
        LimpaInscricaoEnderecos();
    else if (EditDoc->Value().trimmed().toUpper() != QLatin1String("RG"))
        CopiaInscricaoEndereco();
}

// For a natural person the addresses lose the copies of the partner's state registration.
void TfrmParceiro::LimpaInscricaoEnderecos() {
    TQuery& e = dm_->Enderecos;
    TQuery& c = dm_->Clientes;
    if (!e.Active() || e.IsEmpty() || !c.Active()) return;
    const QString inscricao = Texto(c, "INSEST").trimmed();
    if (inscricao.isEmpty()) return;
    if (EmEdicao(e)) e.Post();
    const TBookmark atual = e.GetBookmark();
    e.DisableControls();
    for (e.First(); !e.Eof(); e.Next())
        if (Texto(e, "INSEST").trimmed() == inscricao) {
            e.Edit();
            Campo(e, "INSEST")->Clear();
            e.Post();
        }
    e.GotoBookmark(atual);
    e.EnableControls();
}

// A company's state registration is copied into its first address.
void TfrmParceiro::CopiaInscricaoEndereco() {
    TQuery& e = dm_->Enderecos;
    TQuery& c = dm_->Clientes;
    if (!e.Active() || e.IsEmpty() || !c.Active()) return;
    const QString inscricao = Texto(c, "INSEST");
    if (EmEdicao(e)) e.Post();
    const TBookmark atual = e.GetBookmark();
    e.DisableControls();
    e.First();
    if (Texto(e, "INSEST") != inscricao) {
        e.Edit();
        Campo(e, "INSEST")->SetAsString(inscricao);
        e.Post();
    }
    e.GotoBookmark(atual);
    e.EnableControls();
}

// The accountant's registration belongs to natural persons only.
void TfrmParceiro::VerificaCRC() {
    const bool fisica = DBFLGTIP->Value() == QLatin1String("0");
    Mostra({DBCODCRC, findChild<QLabel*>(QStringLiteral("lblCODCRC"))}, fisica);
    if (!fisica && EmEdicao(dm_->Clientes)) Limpa(dm_->Clientes, "CODCRC");
}

// ---- names ----

// A name field is kept without leading or trailing blanks.
void TfrmParceiro::DBNOMCLIExit(TDBEdit* Editor) {
    Editor->UpdateRecord();
    const QString texto = Editor->text().trimmed();
    if (Editor->text() != texto) Editor->setText(texto);
    TQuery& c = dm_->Clientes;
    TField* f = Editor->Field();
    if (f && EmEdicao(c) && f->AsString() != texto) f->SetAsString(texto);
}

void TfrmParceiro::UnirNome(bool Unir) {
    UneNomesParceiro(dm_->Clientes, Unir);
}

// ---- marital status ----

// A natural person's status shows the spouse groups for a married or stable-union partner;
// "Indefinido" is refused.
void TfrmParceiro::DBESTCIVChange() {
    TQuery& c = dm_->Clientes;
    if (!EmEdicao(c) || DBFLGTIP->currentIndex() != 0) return;
    const int posicao = DBESTCIV->currentIndex();
    if (posicao > 0) {
        const bool conjuge = posicao == 2 || posicao == 5;
        grbConjuge->setVisible(conjuge);
        AtualizaCaptionContatos();
        grbSPCConjuge->setVisible(conjuge);
        if (!conjuge && Campo(c, "SEXCON")->AsInteger() != 0) Escreve(c, "SEXCON", QStringLiteral("0"));
    } else if (posicao == 0 && DBESTCIV->isEnabled()) {
        Mensagem(QStringLiteral("Pessoa Física não pode ter Estado Civil Indefinido!"),
                 QStringLiteral("Erro"), 0);
        Fichario->setCurrentWidget(Ficha1);
        DBESTCIV->setFocus();
    }
}

// A status chosen in the list: another status than the last accepted one drops the spouse data.
void TfrmParceiro::DBESTCIVCloseUp() {
    TQuery& c = dm_->Clientes;
    if (!c.Active()) return;
    const QString estciv = DBESTCIV->Value();
    gb_CodConjuge->setVisible(estciv == QLatin1String("2") ||
                              (estciv == QLatin1String("5") && DBFLGTIP->Value() == QLatin1String("0")));
    if (estciv == Texto(c, "OLDESTCIV")) return;
    LimpaConjuge();
    Escreve(c, "OLDESTCIV", estciv);
    Escreve(c, "ESTCIV", estciv);
}

// ---- address layout ----

// Brazilian addresses take postal code, street type, state and the IBGE municipality; foreign
// ones a free city name.
void TfrmParceiro::Brasileira(int Modo, bool Nacional) {
    Mostra({DBCODCEPCLI, ed_TIPLOG, cbUF, DBCODLOGCli, btnBuscaCEPCli, DBCODIBG}, Nacional);
    edNOMCID->setVisible(!Nacional);
    if (Modo == 2) return;
    TQuery& e = dm_->Enderecos;
    if (!e.Active() || e.IsEmpty()) return;
    Escreve(e, "FLGNAC", Nacional ? QStringLiteral("F") : QStringLiteral("T"));
    if (!Nacional)
        for (const char* c : {"CODCID", "CODIBG", "CODCEP", "CODLOG", "SIGEST"})
            Limpa(e, c);
}

// ---- dates, country, finance boxes ----

void TfrmParceiro::DBDATOPEExit() {
    DBDATOPE->UpdateRecord();
    TQuery& c = dm_->Clientes;
    if (!c.Active()) return;
    TField* f = Campo(c, "DATOPE");
    if (f->IsNull() || f->AsDateTime() <= dm_->DataHoraServidor()) return;
    Dialogs().MessageDlg(QStringLiteral("Data de cadastro não pode ser posterior à data atual."), QString(),
                         TMsgDlgType::mtInformation, mbOK);
    DBDATOPE->setFocus();
}

// The country of the partner: another country than Brazil makes it foreign.
void TfrmParceiro::DBCODPAIExit() {
    TQuery& c = dm_->Clientes;
    if (!c.Active() || (c.IsEmpty() && c.State() != TDataSetState::dsInsert)) return;
    const QString pais = DBCODPAI->Value().isEmpty() ? Texto(c, "CODPAI") : DBCODPAI->Value();
    Escreve(c, "ESTRAN", !pais.isEmpty() && pais != Brasil ? QStringLiteral("T") : QStringLiteral("F"));
    bt_ConsultaDocumento->setEnabled(Texto(c, "ESTRAN") == QLatin1String("F"));
}

// "Não sujeito à restrição" opens the cheque limit; without it the limit is emptied.
void TfrmParceiro::DBNAODIVClick() {
    const bool livre = DBNAODIV->isChecked();
    ed_limiteche->SetReadOnly(!livre);
    Pinta(ed_limiteche, livre ? TCorPapel::Janela : TCorPapel::Desabilitado);
    if (!livre && EmEdicao(dm_->Clientes)) Limpa(dm_->Clientes, "LIMCHE");
}

// MEI is an option of Simples partners only.
void TfrmParceiro::DBSIMPLEClick() {
    const bool simples = DBSIMPLE->isChecked();
    if (!simples && Texto(dm_->Clientes, "REGMEI") == QLatin1String("T"))
        Escreve(dm_->Clientes, "REGMEI", QStringLiteral("F"));
    DBREGMEI->setEnabled(simples);
}

// ---- documents ----

// A company's identification goes to an address: the one that already carries it becomes the
// current one; otherwise the current address takes it.
void TfrmParceiro::DBNUMDOCExit() {
    TQuery& c = dm_->Clientes;
    TQuery& e = dm_->Enderecos;
    if (DBFLGTIP->currentIndex() == 0 || !c.Active() || !e.Active() || e.IsEmpty()) return;
    const QString documento = Texto(c, "NUMDOC").trimmed();
    if (documento.isEmpty()) return;
    if (Texto(e, "NUMDOC").trimmed() == documento) return;
    if (EmEdicao(e)) e.Post();
    e.DisableControls();
    const TBookmark atual = e.GetBookmark();
    bool achou = false;
    for (e.First(); !e.Eof(); e.Next())
        if (Texto(e, "NUMDOC").trimmed() == documento) {
            achou = true;
            break;
        }
    if (!achou) e.GotoBookmark(atual);
    e.EnableControls();
    if (achou) return;
    Escreve(e, "NUMDOC", documento);
    Mostra({lblNUMDOCEnd, DBNUMDOCEND, lblINSMUNEnd, DBINSMUNEND}, true);
}

// The only address's document fills an empty identification of the partner.
void TfrmParceiro::DBNUMDOCENDExit() {
    TQuery& c = dm_->Clientes;
    TQuery& e = dm_->Enderecos;
    if (!c.Active() || !e.Active() || e.RecordCount() != 1) return;
    Edita(c);
    if (Campo(c, "NUMDOC")->IsNull() && !Vazio(Campo(e, "NUMDOC"))) Escreve(c, "NUMDOC", Texto(e, "NUMDOC"));
}

// An identity card shows its issuing fields and makes the partner no ICMS taxpayer.
void TfrmParceiro::EditDocChange() {
    MostraContribuinte();
    const QString tipo = EditDoc->Value().trimmed().toUpper();
    const bool identidade = tipo == QLatin1String("RG") || tipo == QLatin1String("ID");
    Mostra({LBID_ORG, DBID_ORG, LBID_EST, DBID_EST, lbID_DAT, DBID_DAT}, identidade);
    if (identidade && EmEdicao(dm_->Clientes)) Escreve(dm_->Clientes, "CONTRIBUINTE", QStringLiteral("F"));
}

// A reseller ("Revenda") is an ICMS taxpayer.
void TfrmParceiro::cb_isentoChange() {
    MostraContribuinte();
    if (EmEdicao(dm_->Clientes) && cb_isento->Value() == QLatin1String("F"))
        Escreve(dm_->Clientes, "CONTRIBUINTE", QStringLiteral("T"));
}

// An exempt kind of entity is exempt from tax until the user says otherwise.
void TfrmParceiro::cb_TipoEntidadeCloseUp() {
    const bool isenta = cb_TipoEntidade->Value() == QLatin1String("E");
    ck_IMPISE->setVisible(isenta);
    if (isenta) Escreve(dm_->Clientes, "ENTISE", QStringLiteral("T"));
}

void TfrmParceiro::DBE_MCONExit() {
    DBE_MCON->UpdateRecord();
    const QString email = DBE_MCON->text().trimmed();
    if (!email.isEmpty() && !email.contains(QLatin1Char('@')))
        Mensagem(QStringLiteral("O endereço de e-mail digitado não é válido."), QStringLiteral("Aviso"), 0);
}
