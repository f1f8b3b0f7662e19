/*
 * Lays out a small dialog that asks whether to print a label for each separated product and in
 * which layout. The OK button and F12 both end in sb_OkClick, so neither can accept printing
 * without a layout. The choices stay in the two public controls; nothing here writes them
 * anywhere.
 */
#include "fulfilment/NVFCFGSEP.h"

#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFETQPR.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

TfrmCfgSeparacaoMer::TfrmCfgSeparacaoMer(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmCfgSeparacaoMer"));
    setWindowTitle(QStringLiteral("Configurações de Impressão"));
    auto* l = new QGridLayout(this);
    cb_Terminais = new QCheckBox(QStringLiteral("Imprimir etiqueta para cada produto separado"));
    cb_Terminais->setObjectName(QStringLiteral("cb_Terminais"));
    cbFormato = new TMapListCombo;
    cbFormato->setObjectName(QStringLiteral("cbFormato"));
    cbFormato->setToolTip(QStringLiteral("Relação de arquivos com formato\nde impressão de etiquetas"));
    CarregaFormatosEtiqueta(*cbFormato);
    auto* rotulo = new QLabel(QStringLiteral("Formato da Etiqueta:"));
    rotulo->setBuddy(cbFormato);
    sb_Ok = new QToolButton;
    sb_Ok->setObjectName(QStringLiteral("sb_Ok"));
    sb_Ok->setText(QStringLiteral("O&K"));
    sb_Ok->setToolTip(QStringLiteral("Salva as alterações. Via teclado use F12"));
    l->addWidget(cb_Terminais, 0, 0, 1, 2);
    l->addWidget(rotulo, 1, 0);
    l->addWidget(cbFormato, 1, 1);
    l->addWidget(sb_Ok, 2, 1, Qt::AlignRight);
    l->setColumnStretch(1, 1);
    resize(460, 130);
    connect(sb_Ok, &QToolButton::clicked, this, [this] { sb_OkClick(); });
}

void TfrmCfgSeparacaoMer::sb_OkClick() {
    // A layout is required only while the box is ticked, so switching printing off needs none. An
    // entry whose value is only blanks counts as no choice, just like index -1.
    if (cb_Terminais->isChecked() &&
        (cbFormato->currentIndex() < 0 || cbFormato->Value().trimmed().isEmpty())) {
        Mensagem(QStringLiteral("Você deve selecionar um formato de Etiqueta"), QStringLiteral("Aviso"), 0);
        return;
    }
    accept();
}

// F12 and Esc end here and go no further; other keys keep QDialog's own handling.
void TfrmCfgSeparacaoMer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12) {
        sb_OkClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
