/*
 * Shows a modal dialog for e-mailing a report PDF and, on confirmation, records the messages in
 * database tables instead of sending them itself. A report reaches it through the hook set at the
 * end, which creates the shared data module and dialog on first use and reuses them afterwards.
 * Executa opens the data, runs the dialog and cleans up, while GravaEmail validates the input,
 * archives the PDF and writes the rows in one transaction. The recipients live in a table of the
 * data module that the grid edits directly, so pending edits must be posted before that table is
 * read.
 */
#include "shell/nvfreeml.h"

#include "foundation/NVUMensagens.h"
#include "foundation/NVUProximoCodigo.h"
#include "foundation/nvuSalAr.h"
#include "platform/Application.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ReportPreview.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QVBoxLayout>

// Filled by EnviaRelatorioPorEmail on first use and set back to null by the form's destructor, so
// a later call builds a new form.
TfrmRelacaoEmails* frmRelacaoEmails = nullptr;

namespace {

// Serves both as the default temporary file name and as the attachment name stored with each
// message, even when the caller's PDF is named differently.
const QString kRelatorio = QStringLiteral("Relatorio.pdf");

// The recipient cell is edited with a combo of the partner's addresses; any address may be typed.
class TEmailDelegate : public QStyledItemDelegate {
  public:
    TEmailDelegate(TdmRelacaoEmails* dm, QObject* parent) : QStyledItemDelegate(parent), dm_(dm) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* cb = new QComboBox(parent);
        cb->setObjectName(QStringLiteral("cbEmail"));
        cb->setEditable(true);
        // The list is requested again each time a cell editor opens, so it follows the partner
        // currently loaded.
        cb->addItems(dm_->EnderecosParceiro());
        return cb;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Sets the text instead of selecting an item, so an address absent from the list is kept.
        static_cast<QComboBox*>(editor)->setEditText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed(), Qt::EditRole);
    }

  private:
    TdmRelacaoEmails* dm_;
};

} // namespace

TfrmRelacaoEmails::TfrmRelacaoEmails(TdmRelacaoEmails* dm, QWidget* parent)
    : TFormulario<QDialog>(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmRelacaoEmails"));
    setWindowTitle(QStringLiteral("Relação de e-mails para envio "));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Assunto:")));
    edAssunto = new QLineEdit;
    edAssunto->setObjectName(QStringLiteral("edAssunto"));
    layout->addWidget(edAssunto);

    layout->addWidget(new QLabel(QStringLiteral("Corpo do E-mail:")));
    meCorpo = new QTextEdit;
    meCorpo->setObjectName(QStringLiteral("meCorpo"));
    meCorpo->setAcceptRichText(true);
    layout->addWidget(meCorpo);

    auto* linhaGrade = new QHBoxLayout;
    dgRelEmail = new TwwDBGrid;
    dgRelEmail->setObjectName(QStringLiteral("dgRelEmail"));
    dgRelEmail->SetDataSource(&dm_->dsRelEmail);
    // The grid shows this single field, which is why the address delegate goes on column 0.
    dgRelEmail->Selected.Assign(QStringList{QStringLiteral("E_MAIL\t47\tE-mail\tF")});
    dgRelEmail->ApplySelected();
    dgRelEmail->setItemDelegateForColumn(0, new TEmailDelegate(dm_, dgRelEmail));
    linhaGrade->addWidget(dgRelEmail);
    auto* botoesGrade = new QVBoxLayout;
    btInclui = new QPushButton(QStringLiteral("Inclui"));
    btInclui->setToolTip(QStringLiteral("Incluir e-mail"));
    btExclui = new QPushButton(QStringLiteral("Exclui"));
    btExclui->setToolTip(QStringLiteral("Excluir e-mail"));
    botoesGrade->addWidget(btInclui);
    botoesGrade->addWidget(btExclui);
    botoesGrade->addStretch();
    linhaGrade->addLayout(botoesGrade);
    layout->addLayout(linhaGrade);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btOK = new QPushButton(QStringLiteral("O&K (F12)"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar (Esc)"));
    // Keeps Enter from pressing these two buttons as the dialog's automatic default; confirming by
    // keyboard is left to F12.
    btOK->setAutoDefault(false);
    btCancelar->setAutoDefault(false);
    botoes->addWidget(btOK);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);

    connect(btInclui, &QPushButton::clicked, this, [this] { Protegido(this, [this] { IncluiClick(); }); });
    connect(btExclui, &QPushButton::clicked, this, [this] { Protegido(this, [this] { ExcluiClick(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { GravaEmail(); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // These widgets receive keys before the dialog does, so the filter lets F12 and Esc work while
    // one of them has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{edAssunto, meCorpo, dgRelEmail})
        w->installEventFilter(this);
    resize(520, 420);
}

TfrmRelacaoEmails::~TfrmRelacaoEmails() {
    if (frmRelacaoEmails == this) frmRelacaoEmails = nullptr;
}

void TfrmRelacaoEmails::IncluiClick() {
    dm_->PostaDestinatario();
    dm_->qr_RelEmail.Append();
}

void TfrmRelacaoEmails::ExcluiClick() {
    TVirtualTable& t = dm_->qr_RelEmail;
    // A row still being inserted is not in the table yet, so it is cancelled; deletion is for
    // posted rows.
    if (t.State() == TDataSetState::dsInsert) {
        t.Cancel();
        return;
    }
    if (!t.IsEmpty()) t.Delete();
}

// Suggests a recipient for two report forms only, taking the partner's first address. The form
// name is lowercased first, so its case does not matter; for other reports nothing is added here.
void TfrmRelacaoEmails::Mostra() {
    const QString nome = NomeFormRelatorio.toLower();
    if ((nome == QLatin1String("frmreportsugestao") || nome == QLatin1String("frmreportetiquetas")) &&
        !dm_->qr_EmailCli.IsEmpty()) {
        dm_->qr_EmailCli.First();
        dm_->IncluiDestinatario(dm_->qr_EmailCli.FieldByName(QStringLiteral("E_MAIL"))->AsString());
    }
}

// Returns true only when the dialog closed with OK, that is, after GravaEmail committed. The PDF
// is deleted at the end even when the caller supplied its path, so callers must not count on it
// afterwards.
bool TfrmRelacaoEmails::Executa(const QString& filCli, const QString& codCli, const QString& nomeForm,
                                const QString& arquivoPdf) {
    FILCLI = filCli;
    CODCLI = codCli;
    NomeFormRelatorio = nomeForm;
    ArquivoRelatorio =
        arquivoPdf.isEmpty() ? WithTrailingDelimiter(PastaTemporaria()) + kRelatorio : arquivoPdf;
    // The form is reused between calls, so the archived path and the result of the previous run
    // are cleared.
    CaminhoArquivado.clear();
    setResult(QDialog::Rejected);
    bool ok = false;
    try {
        dm_->Abre(FILCLI, CODCLI);
        Mostra();
        ok = Dialogs().ShowModal(this) == mrOk;
    } catch (const std::exception& e) {
        HandleException(this, e);
        ok = false;
    }
    // Reached after a standard exception too, because the handler above reports it and does not
    // rethrow.
    dm_->Fecha();
    // the temporary report goes whatever the outcome
    if (QFileInfo::exists(ArquivoRelatorio) && !QFile::remove(ArquivoRelatorio))
        Mensagem(QStringLiteral("Erro ao excluir arquivo temporario ") + ArquivoRelatorio,
                 QStringLiteral("Erro"), 0);
    return ok;
}

// A failed validation returns false and leaves the dialog open for correction; a failure while
// saving closes it as rejected.
bool TfrmRelacaoEmails::GravaEmail() {
    // an editor still open writes its text first
    dgRelEmail->UpdateRecord();
    if (edAssunto->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("O assunto é obrigatório e não foi informado!"), QStringLiteral("Aviso"), 0);
        edAssunto->setFocus();
        return false;
    }
    const QString filUsu = Sessao ? Sessao->FilialUsuario : QString();
    const QString codUsu = Sessao ? Sessao->CodigoUsuario : QString();
    QString remetente;
    try {
        remetente = dm_->EmailUsuario(filUsu, codUsu);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), 0);
        return false;
    }
    if (remetente.isEmpty()) {
        Mensagem(
            QStringLiteral("E-mail de usuário para remetente deve estar preenchido.\nCadastre o e-mail no "
                           "cadastro de usuários."),
            QStringLiteral("Aviso"), 1);
        return false;
    }
    // Posts the address still being edited, so that it is part of the list read next.
    dm_->PostaDestinatario();
    const QStringList destinos = dm_->Destinatarios();
    if (destinos.isEmpty()) {
        Mensagem(QStringLiteral("Digite pelo menos um email para destino."), QStringLiteral("ERRO"), 0);
        return false;
    }

    const QString codFil = Sessao ? Sessao->FilialAtual : QString();
    // Non-empty only between archiving and commit, which tells the handler whether there is a copy
    // to delete.
    QString arquivado; // local path of the archived copy, removed again on failure
    try {
        TCustomConnection* db = dm_->Conexao();
        // Declared inside the try block so that its destructor runs before the handler starts.
        TTransactionGuard transacao(db);
        const QString raiz = dm_->CaminhoArquivos();
        if (raiz.isEmpty())
            throw Exception(QStringLiteral("Informe um caminho público em TT_CFG.PATH_ARQUIVOS."));
        TnvSalvaArqServidor arquivo(QCoreApplication::instance(), &Session(), ArquivoRelatorio,
                                    QStringLiteral("Emails"), true, true);
        arquivo.CaminhoPublico = raiz;
        const QString anexo = arquivo.Salva(false);
        arquivado = arquivo.ArquivoGravado();
        // Read once, so all messages of this run carry the same time.
        const QDateTime agora = DataHoraServidor();
        const QString assunto = edAssunto->text();
        const QString corpo = meCorpo->toPlainText();
        // Each recipient gets a separate message and attachment row under a new sequence, all
        // pointing to the same archived copy: two addresses give two messages, two attachment rows
        // and one file.
        for (const QString& destino : destinos) {
            const QString sequen = dm_->ProximaSequencia();
            dm_->GravaMensagem(
                {agora, destino, remetente, assunto, corpo, codFil, sequen, FILCLI, CODCLI, filUsu, codUsu});
            // Throwing here also undoes the messages already written for earlier recipients, since
            // they share the transaction.
            if (!QFileInfo::exists(arquivado))
                throw Exception(QStringLiteral("Arquivo em anexo não existe."));
            dm_->GravaAnexo(codFil, sequen, kRelatorio, anexo);
        }
        transacao.Commit();
        CaminhoArquivado = anexo;
        // Cleared only after the commit: from then on the stored rows refer to the file, and the
        // handler must not remove it.
        arquivado.clear();
    } catch (const std::exception& e) {
        // the guard rolled the rows back; the archived copy goes too
        if (!arquivado.isEmpty()) QFile::remove(arquivado);
        // An EAbort ends the operation silently; other errors are shown.
        if (!dynamic_cast<const EAbort*>(&e))
            Mensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), 0);
        done(QDialog::Rejected);
        return false;
    }
    done(QDialog::Accepted);
    return true;
}

// Returns true when the key was consumed. Combinations with Shift, Ctrl or Alt are left alone, so
// Shift+F12 does not save.
bool TfrmRelacaoEmails::TeclaAtalho(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    if (e->key() == Qt::Key_F12) {
        GravaEmail();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void TfrmRelacaoEmails::keyPressEvent(QKeyEvent* e) {
    if (!TeclaAtalho(e)) QDialog::keyPressEvent(e);
}

bool TfrmRelacaoEmails::eventFilter(QObject* o, QEvent* e) {
    // Returning true keeps the key from the widget, so Esc in the grid closes the dialog instead
    // of acting on the cell.
    if (e->type() == QEvent::KeyPress && TeclaAtalho(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

// The data module is created first because the form's constructor already binds the grid to its
// data source.
bool EnviaRelatorioPorEmail(const TReportEmail& email) {
    if (!dmRelacaoEmails) dmRelacaoEmails = new TdmRelacaoEmails;
    if (!frmRelacaoEmails) frmRelacaoEmails = new TfrmRelacaoEmails(dmRelacaoEmails);
    return frmRelacaoEmails->Executa(email.FilCli, email.CodCli, email.ReportFormName, email.PdfFile);
}

void RegistraFilaEmails() {
    // The hook discards the result, so a report calling through it is not told whether the user
    // cancelled.
    TFRMRELATORIOS::Hooks().EnviarEmail = [](const TReportEmail& email) { EnviaRelatorioPorEmail(email); };
}
