// The partner's picture and loyalty class on the identification page: the classes with their
// pictures in a tree combo, the class's percentage, and the picture chosen from a file.
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUDetalhesParceiro.h"
#include "platform/Dialogs.h"
#include "platform/TreeCombo.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

// The loyalty classes, the partner's one shown with its percentage.
void TfrmParceiro::CarregaComboFidelizacao() {
    // The nodes must exist before SelectKey can find the partner's class. The percentage is
    // cleared at once, so each early exit below leaves it empty.
    PreencheComboIMG();
    edPERFID->clear();
    TQuery& f = dm_->Fidelizacao;
    if (!ClientesAberto() || !f.Active()) return;
    const QVariant codigo = dm_->Clientes.FieldByName(QStringLiteral("CODFID"))->Value();
    // Locate makes the class the current row of Fidelizacao, and PERFID is then read from that
    // row. A class missing from the table or from the combo shows no percentage.
    if (f.Locate(QStringLiteral("CODTAB"), codigo) &&
        fcTreeCombo->SelectKey(f.FieldByName(QStringLiteral("CODTAB"))->AsString()))
        edPERFID->setText(f.FieldByName(QStringLiteral("PERFID"))->DisplayText());
}

// The old nodes go first, so when the classes cannot be read the user gets the message and an
// empty combo, not the previous list.
void TfrmParceiro::PreencheComboIMG() {
    fcTreeCombo->ClearNodes();
    TFidelidade fidelidade;
    try {
        fidelidade = ClassesFidelidade(*dm_);
    } catch (const std::exception& e) {
        MensagemErroOriginal(QStringLiteral("Falha na abertura da tabela."), QString::fromUtf8(e.what()));
        return;
    }
    mmCaminhoImagens->setText((fidelidade.PastaEncontrada
                                   ? QStringLiteral("Caminho das imagens: ")
                                   : QStringLiteral("Caminho das imagens não encontrado: ")) +
                              fidelidade.Pasta);
    mmCaminhoImagens->setStyleSheet(fidelidade.PastaEncontrada ? QStringLiteral("color: black")
                                                               : QStringLiteral("color: red"));
    // a class without its picture shows the placeholder, never another class's picture
    const QIcon padrao = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (const TClasseFidelidade& c : fidelidade.Classes) {
        const QPixmap imagem = c.Arquivo.isEmpty() ? QPixmap() : QPixmap(c.Arquivo);
        // The class code becomes the node's key, which SelectKey and SelectedKey work with. A file
        // that cannot be loaded gives a null pixmap and so the placeholder; other pictures are
        // forced to 16 by 16 whatever their proportions.
        fcTreeCombo->AddNode(
            nullptr, c.Descricao,
            imagem.isNull() ? padrao
                            : QIcon(imagem.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
            c.Codigo);
    }
}

// The class chosen becomes the partner's; none clears it.
void TfrmParceiro::fcTreeComboChange() {
    if (!ClientesAberto()) return;
    TQuery& c = dm_->Clientes;
    if (c.State() == TDataSetState::dsBrowse) c.Edit();
    TField* codfid = c.FieldByName(QStringLiteral("CODFID"));
    edPERFID->clear();
    // An empty text means no class: CODFID is cleared, and the percentage has already been emptied
    // above.
    if (fcTreeCombo->SelectedText().isEmpty()) {
        codfid->Clear();
        return;
    }
    codfid->SetAsString(fcTreeCombo->SelectedKey());
    TQuery& f = dm_->Fidelizacao;
    if (f.Active() && f.Locate(QStringLiteral("CODTAB"), fcTreeCombo->SelectedKey().toInt()))
        edPERFID->setText(f.FieldByName(QStringLiteral("PERFID"))->DisplayText());
}

void TfrmParceiro::IMGCLIDblClick() {
    if (!ClientesAberto()) return;
    TQuery& c = dm_->Clientes;
    // Writes the picture's file name to the partner, taking the row from browse into edit first.
    // An empty name clears the field instead of storing an empty text.
    const auto nomimg = [&](const QString& nome) {
        if (c.State() == TDataSetState::dsBrowse) c.Edit();
        TField* f = c.FieldByName(QStringLiteral("NOMIMG"));
        nome.isEmpty() ? f->Clear() : f->SetAsString(nome);
    };
    // The question comes up just when a picture is shown. Any answer but yes goes on to the file
    // dialog, so the picture can be replaced without deleting it first.
    if (!IMGCLI->pixmap().isNull() && Mensagem(QStringLiteral("Deseja apagar a imagem do parceiro?"),
                                               QStringLiteral("Alteração da Imagem"), 3) == mrYes) {
        IMGCLI->clear();
        nomimg(QString());
        return;
    }
    QFileDialog escolha(this, QStringLiteral("Escolha o arquivo de imagem do cliente"), QString(),
                        QStringLiteral("Arquivos *.BMP (*.bmp *.BMP)"));
    escolha.setObjectName(QStringLiteral("dlgImagem"));
    escolha.setFileMode(QFileDialog::ExistingFile);
    escolha.setOption(QFileDialog::DontUseNativeDialog);
    if (Dialogs().ShowModal(&escolha) != mrOk || escolha.selectedFiles().isEmpty()) return;
    const QString arquivo = escolha.selectedFiles().first();
    const QPixmap imagem(arquivo);
    // A file that is no readable picture has the same effect as deleting: the image and NOMIMG are
    // both cleared, and the former picture does not stay.
    if (imagem.isNull()) {
        IMGCLI->clear();
        nomimg(QString());
        return;
    }
    IMGCLI->setPixmap(imagem);
    // The row keeps the path of the file, not the picture itself.
    nomimg(arquivo);
}
