#include "app/fremesaacc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <exception>

#include "services/db/error.h"
#include "services/rutas.h"
#include "services/servidores.h"
#include "services/text/codigo.h"

namespace fe {
namespace {

// Texts inside the program are WIN1252; Qt holds Unicode.
QString qt(const std::string& win1252) {
    const std::string utf8 = win1252_a_utf8(win1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string win(const QString& texto) {
    return utf8_a_win1252(texto.toStdString());
}

Fecha fecha_de(const QDate& d) {
    return Fecha{d.year(), d.month(), d.day()};
}

constexpr int kAnchoExterior = 432;
constexpr int kAltoExterior = 344;

bool con_modificador(Qt::KeyboardModifiers m) {
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

}  // namespace

Tfremesa::Tfremesa(Servicios& servicios, Cuadros& cuadros, Argumentos argumentos)
    : servicios_(servicios),
      cuadros_(cuadros),
      argumentos_(std::move(argumentos)),
      ingreso_(servicios, sesion_, *this, *this) {
    crear_controles();
    cuadros_.ventana(this, windowTitle().toStdString());

    // Key preview: the window sees every key of its controls before they do.
    qApp->installEventFilter(this);
    connect(CboAgencia, &QComboBox::activated, this, [this] { CboAgenciaChange(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    for (QDateEdit* fecha : {EFecIni, EFecfin}) {
        connect(fecha, &QDateEdit::dateChanged, this, [this] {
            if (!poniendo_fechas_) {
                fechas_.tocadas();
            }
        });
    }

    FormCreate();
    Timer1->start();
}

Tfremesa::~Tfremesa() {
    qApp->removeEventFilter(this);
}

void Tfremesa::FormCreate() {
    sesion_.agencia = "0";
    sesion_.servidores =
        leer_servidores(resolver_ruta(servicios_.instalacion() + "\\SERVIDORES.cfg"));
    Servidor->clear();
    for (const std::string& servidor : sesion_.servidores) {
        Servidor->addItem(qt(servidor));
    }
    Servidor->setCurrentIndex(0);
}

// The unattended start of the ERP's command line, on the first activation only: a later
// activation (after a box closes, say) must not sign in and send again.
void Tfremesa::FormActivate() {
    if (activado_) {
        return;
    }
    activado_ = true;
    if (argumentos_.parametro(5).empty()) {
        if (argumentos_.una_vez) {
            close();
        }
        return;
    }
    Servidor->clear();
    Servidor->addItem(QString::fromStdString(argumentos_.parametro(1)));
    Servidor->setCurrentIndex(0);
    Tusua->setText(QString::fromStdString(argumentos_.parametro(2)));
    TClave->setText(QString::fromStdString(argumentos_.parametro(3)));
    Cia->setText(QString::fromStdString(argumentos_.parametro(4)));

    const bool conectado = ejecutar([this] { ingreso_.CiaExit(datos_ingreso()); });
    reingresar_ = !conectado;
    if (conectado) {
        ingreso_hecho();
        sesion_.agencia = utf8_a_win1252(argumentos_.parametro(5));
        // The sign-in connects synchronously: the state has settled here. The sixth parameter
        // has no effect.
        if (servicios_.conexiones.compania.estado() == db::EstadoConexion::abierta) {
            SpeedButton3Click();
        }
    }
    if (argumentos_.una_vez) {
        close();
    }
}

void Tfremesa::FormKeyDown(const QKeyEvent& tecla) {
    if (con_modificador(tecla.modifiers())) {
        return;
    }
    if (tecla.key() == Qt::Key_F2) {
        // Whether or not SpeedButton3 is enabled.
        SpeedButton3Click();
    } else if (tecla.key() == Qt::Key_Escape) {
        SpeedButton2Click();
    }
}

bool Tfremesa::Enteratab(QObject* control, const QKeyEvent& tecla) {
    if (tecla.key() != Qt::Key_Return && tecla.key() != Qt::Key_Enter) {
        return false;
    }
    if ((tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(Servidor), static_cast<QWidget*>(Tusua),
          static_cast<QWidget*>(TClave), static_cast<QWidget*>(Cia), static_cast<QWidget*>(EFecIni),
          static_cast<QWidget*>(EFecfin), static_cast<QWidget*>(CboAgencia)}) {
        if (control == w || w->isAncestorOf(qobject_cast<QWidget*>(control))) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

// Tab leaves a date picker for the next control, as in the ERP's other windows, instead of
// walking the date's sections (the arrow keys do that).
bool Tfremesa::saltar_fecha(QWidget* control, const QKeyEvent& tecla) {
    const bool tab = tecla.key() == Qt::Key_Tab || tecla.key() == Qt::Key_Backtab;
    if (!tab || (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    if (control != EFecIni && control != EFecfin) {
        return false;
    }
    const bool atras = tecla.key() == Qt::Key_Backtab || (tecla.modifiers() & Qt::ShiftModifier);
    focusNextPrevChild(!atras);
    return true;
}

void Tfremesa::CiaExit() {
    if (ocupado_) {
        // Signing in again in the middle of a run would swap its database under it.
        return;
    }
    if (ejecutar([this] { ingreso_.CiaExit(datos_ingreso()); })) {
        ingreso_hecho();
    }
}

void Tfremesa::ingreso_hecho() {
    if (notificador_ != nullptr && servicios_.conexiones.compania.conectada()) {
        notificador_->listo();
    }
}

void Tfremesa::CboAgenciaChange() {
    ingreso_.CboAgenciaChange(win(CboAgencia->currentText()));
}

void Tfremesa::SpeedButton3Click() {
    if (ocupado_ || envio_ == nullptr) {
        return;
    }
    hubo_envio_ = true;
    // Today is read at the start of every run, so that a program left running crosses midnight.
    const Fecha hoy = servicios_.reloj.ahora().fecha;
    const RangoFechas rango = rango_envio(hoy);
    mostrar_fechas(rango);
    const DatosEnvio datos{rango.inicial, rango.final, win(Tusua->text())};
    const bool bien = ejecutar([this, &datos] { envio_->SpeedButton3Click(datos); });
    if (bien) {
        fechas_.envio_terminado(hoy);
    }
    if (tras_envio_ != nullptr) {
        tras_envio_->terminado(envio_->resumen(), !bien, desatendido());
    }
}

RangoFechas Tfremesa::rango_envio(const Fecha& hoy) const {
    if (desatendido()) {
        return rango_desatendido(hoy, servicios_.ajustes.dias_pendientes);
    }
    return fechas_.envio(hoy, RangoFechas{fecha_de(EFecIni->date()), fecha_de(EFecfin->date())});
}

void Tfremesa::mostrar_fechas(const RangoFechas& rango) {
    poniendo_fechas_ = true;
    EFecIni->setDate(QDate(rango.inicial.anio, rango.inicial.mes, rango.inicial.dia));
    EFecfin->setDate(QDate(rango.final.anio, rango.final.mes, rango.final.dia));
    poniendo_fechas_ = false;
}

void Tfremesa::SpeedButton2Click() {
    close();
}

void Tfremesa::Timer1Timer() {
    // Idle or between runs, the program is alive: the watchdog hears it at every tick.
    if (notificador_ != nullptr) {
        notificador_->vigilancia();
    }
    if (reingresar_ && !ocupado_) {
        // The unattended start's own sign-in data are still in the fields.
        if (!ejecutar([this] { ingreso_.CiaExit(datos_ingreso()); })) {
            return;
        }
        reingresar_ = false;
        ingreso_hecho();
    }
    SpeedButton3Click();
}

DatosIngreso Tfremesa::datos_ingreso() const {
    return DatosIngreso{win(Servidor->currentText()), win(Tusua->text()), win(TClave->text()),
                        win(Cia->text())};
}

template <class Accion>
bool Tfremesa::ejecutar(Accion&& accion) {
    ocupado_ = true;
    // Without a display, the boxes of a sign-in or a run are also kept in the run's error log:
    // standard error alone is lost when the ERP starts the program.
    cuadros_.registro([this](const std::string& texto) { servicios_.avisos.error_envio(texto); });
    bool bien = true;
    try {
        accion();
    } catch (const db::Error& e) {
        bien = false;
        hubo_error_ = true;
        if (desatendido() && e.tipo() == db::TipoError::conexion) {
            reingresar_ = true;
        }
        cuadros_.error_estandar(e.what());
    } catch (const std::exception& e) {
        bien = false;
        hubo_error_ = true;
        cuadros_.error_estandar(e.what());
    } catch (...) {
        bien = false;
        hubo_error_ = true;
        cuadros_.error_estandar("Error desconocido");
    }
    cuadros_.registro(nullptr);
    pintura_.pintar_pendiente();
    ocupado_ = false;
    if (!bien && desatendido() && !argumentos_.una_vez) {
        // Nobody is there to start the next run: the repetition goes on after any error.
        Timer1->start();
    }
    if (cierre_pendiente_) {
        cierre_pendiente_ = false;
        close();
    }
    return bien;
}

bool Tfremesa::event(QEvent* evento) {
    const bool resultado = QWidget::event(evento);
    if (evento->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return resultado;
}

bool Tfremesa::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* control = qobject_cast<QWidget*>(objeto);
        // Only the first delivery of a key to this window: a key that a control ignores is sent
        // again to its parents, up to the window. The first receiver is the window's focus
        // control, which it keeps while another window is active or it is hidden; the window
        // itself only when it has none. The application's focus would not do: a run started by
        // F2 may end with the window inactive or closed (Esc, another window), and the same F2,
        // handed on to the window afterwards, would start a second run.
        QWidget* foco = focusWidget();
        if (control != nullptr && control->window() == this &&
            control == (foco != nullptr ? foco : this)) {
            const auto& tecla = *static_cast<QKeyEvent*>(evento);
            FormKeyDown(tecla);
            if (Enteratab(objeto, tecla)) {
                return true;
            }
            if (saltar_fecha(control, tecla)) {
                return true;
            }
            if (control == CboAgencia && !tecla.text().isEmpty() && tecla.text().at(0).isPrint()) {
                CboAgencia->showPopup();  // drops down on typing
            }
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == Cia) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Leaving Cia for another control signs in; the window losing activation does not.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && isVisible()) {
            // After the focus has moved, so that the sign-in may move it again.
            QTimer::singleShot(0, this, [this] { CiaExit(); });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Tfremesa::closeEvent(QCloseEvent* evento) {
    if (ocupado_) {
        cierre_pendiente_ = true;
        evento->ignore();
        return;
    }
    // FormClose
    ingreso_.cerrar_sucursales();
    Timer1->stop();
    evento->accept();
}

void Tfremesa::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (mostrado_) {
        return;
    }
    mostrado_ = true;
    // The outer size (frame included) is the form's, centred on the desktop.
    QMargins marco;
    if (windowHandle() != nullptr) {
        marco = windowHandle()->frameMargins();
    }
    resize(kAnchoExterior - marco.left() - marco.right(),
           kAltoExterior - marco.top() - marco.bottom());
    if (const QScreen* pantalla = screen()) {
        move(pantalla->availableGeometry().center() - frameGeometry().center() + pos());
    }
}

void Tfremesa::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Panel5->move((width() - Panel5->width()) / 2, (height() - Panel5->height()) / 2);
}

// Ui

void Tfremesa::message_box(const std::string& texto) {
    cuadros_.mensaje(texto);
}

void Tfremesa::error_box(const std::string& texto) {
    cuadros_.error(texto);
}

void Tfremesa::beep() {
    QApplication::beep();
}

void Tfremesa::set_status(const std::string& texto) {
    Label7->setText(qt(texto));
}

// Painted at once, at the pace pintura_ allows; only the panel, not the whole window.
void Tfremesa::show_progress(const std::string& texto) {
    Panel5->setText(qt(texto));
    Panel5->show();
    Panel5->raise();
    Panel5->repaint();
}

void Tfremesa::hide_progress() {
    Panel5->hide();
}

void Tfremesa::set_top_caption(const std::string& texto) {
    Panel2->setText(qt(texto));
    Panel2->repaint();
}

void Tfremesa::repaint() {
    QWidget::repaint();
}

void Tfremesa::process_messages() {
    QCoreApplication::processEvents();
}

std::optional<std::string> Tfremesa::open_pdf_dialog() {
    return cuadros_.abrir_pdf();
}

// VistaIngreso

void Tfremesa::poner_fechas(const Fecha& hoy) {
    mostrar_fechas(fechas_.ingreso(hoy));
}

void Tfremesa::preparar_envio() {
    EFecIni->setFocus();
    SpeedButton3->setEnabled(true);
}

void Tfremesa::bloquear_envio() {
    SpeedButton3->setEnabled(false);
}

void Tfremesa::poner_agencias(const std::vector<std::string>& nombres) {
    CboAgencia->clear();
    for (const std::string& nombre : nombres) {
        CboAgencia->addItem(qt(nombre));
    }
    CboAgencia->setCurrentIndex(0);
}

// Temporizador

void Tfremesa::encender() {
    Timer1->start();
}

void Tfremesa::apagar() {
    Timer1->stop();
}

}  // namespace fe
