#include "app/ventana_envio.h"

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

VentanaEnvio::VentanaEnvio(Servicios& servicios, Cuadros& cuadros, Argumentos argumentos)
    : servicios_(servicios),
      cuadros_(cuadros),
      argumentos_(std::move(argumentos)),
      ingreso_(servicios, sesion_, *this, *this) {
    crear_controles();
    cuadros_.ventana(this, windowTitle().toStdString());

    // Key preview: the window sees every key of its controls before they do.
    qApp->installEventFilter(this);
    connect(agencias_, &QComboBox::activated, this, [this] { al_elegir_agencia(); });
    connect(boton_enviar_, &QToolButton::clicked, this, [this] { enviar(); });
    connect(boton_cancelar_, &QToolButton::clicked, this, [this] { cancelar(); });
    connect(repeticion_, &QTimer::timeout, this, [this] { al_repetir(); });
    for (QDateEdit* fecha : {fecha_inicial_, fecha_final_}) {
        connect(fecha, &QDateEdit::dateChanged, this, [this] {
            if (!poniendo_fechas_) {
                fechas_.tocadas();
            }
        });
    }

    crear();
    repeticion_->start();
}

VentanaEnvio::~VentanaEnvio() {
    qApp->removeEventFilter(this);
}

void VentanaEnvio::crear() {
    sesion_.agencia = "0";
    sesion_.servidores =
        leer_servidores(resolver_ruta(servicios_.instalacion() + "\\SERVIDORES.cfg"));
    servidor_->clear();
    for (const std::string& servidor : sesion_.servidores) {
        servidor_->addItem(qt(servidor));
    }
    servidor_->setCurrentIndex(0);
}

// The unattended start of the ERP's command line, on the first activation only: a later
// activation (after a box closes, say) must not sign in and send again.
void VentanaEnvio::al_activar() {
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
    servidor_->clear();
    servidor_->addItem(QString::fromStdString(argumentos_.parametro(1)));
    servidor_->setCurrentIndex(0);
    usuario_->setText(QString::fromStdString(argumentos_.parametro(2)));
    clave_->setText(QString::fromStdString(argumentos_.parametro(3)));
    compania_->setText(QString::fromStdString(argumentos_.parametro(4)));

    const bool conectado = ejecutar([this] { ingreso_.ingresar(datos_ingreso()); });
    reingresar_ = !conectado;
    if (conectado) {
        ingreso_hecho();
        sesion_.agencia = utf8_a_win1252(argumentos_.parametro(5));
        // The sign-in connects synchronously: the state has settled here. The sixth parameter
        // has no effect.
        if (servicios_.conexiones.compania.estado() == db::EstadoConexion::abierta) {
            enviar();
        }
    }
    if (argumentos_.una_vez) {
        close();
    }
}

void VentanaEnvio::al_pulsar(const QKeyEvent& tecla) {
    if (con_modificador(tecla.modifiers())) {
        return;
    }
    if (tecla.key() == Qt::Key_F2) {
        // Whether or not boton_enviar_ is enabled.
        enviar();
    } else if (tecla.key() == Qt::Key_Escape) {
        cancelar();
    }
}

bool VentanaEnvio::enter_como_tab(QObject* control, const QKeyEvent& tecla) {
    if (tecla.key() != Qt::Key_Return && tecla.key() != Qt::Key_Enter) {
        return false;
    }
    if ((tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    for (QWidget* w : {static_cast<QWidget*>(servidor_), static_cast<QWidget*>(usuario_),
                       static_cast<QWidget*>(clave_), static_cast<QWidget*>(compania_),
                       static_cast<QWidget*>(fecha_inicial_), static_cast<QWidget*>(fecha_final_),
                       static_cast<QWidget*>(agencias_)}) {
        if (control == w || w->isAncestorOf(qobject_cast<QWidget*>(control))) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

// Tab leaves a date picker for the next control, as in the ERP's other windows, instead of
// walking the date's sections (the arrow keys do that).
bool VentanaEnvio::saltar_fecha(QWidget* control, const QKeyEvent& tecla) {
    const bool tab = tecla.key() == Qt::Key_Tab || tecla.key() == Qt::Key_Backtab;
    if (!tab || (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    if (control != fecha_inicial_ && control != fecha_final_) {
        return false;
    }
    const bool atras = tecla.key() == Qt::Key_Backtab || (tecla.modifiers() & Qt::ShiftModifier);
    focusNextPrevChild(!atras);
    return true;
}

void VentanaEnvio::al_salir_de_compania() {
    if (ocupado_) {
        // Signing in again in the middle of a run would swap its database under it.
        return;
    }
    if (ejecutar([this] { ingreso_.ingresar(datos_ingreso()); })) {
        ingreso_hecho();
    }
}

void VentanaEnvio::ingreso_hecho() {
    if (notificador_ != nullptr && servicios_.conexiones.compania.conectada()) {
        notificador_->listo();
    }
}

void VentanaEnvio::al_elegir_agencia() {
    ingreso_.elegir_agencia(win(agencias_->currentText()));
}

void VentanaEnvio::enviar() {
    if (ocupado_ || envio_ == nullptr) {
        return;
    }
    hubo_envio_ = true;
    // Today is read at the start of every run, so that a program left running crosses midnight.
    const Fecha hoy = servicios_.reloj.ahora().fecha;
    const RangoFechas rango = rango_envio(hoy);
    mostrar_fechas(rango);
    const DatosEnvio datos{rango.inicial, rango.final, win(usuario_->text())};
    const bool bien = ejecutar([this, &datos] { envio_->ejecutar(datos); });
    if (bien) {
        fechas_.envio_terminado(hoy);
    }
    if (tras_envio_ != nullptr) {
        tras_envio_->terminado(envio_->resumen(), !bien, desatendido());
    }
}

RangoFechas VentanaEnvio::rango_envio(const Fecha& hoy) const {
    if (desatendido()) {
        return rango_desatendido(hoy, servicios_.ajustes.dias_pendientes);
    }
    return fechas_.envio(
        hoy, RangoFechas{fecha_de(fecha_inicial_->date()), fecha_de(fecha_final_->date())});
}

void VentanaEnvio::mostrar_fechas(const RangoFechas& rango) {
    poniendo_fechas_ = true;
    fecha_inicial_->setDate(QDate(rango.inicial.anio, rango.inicial.mes, rango.inicial.dia));
    fecha_final_->setDate(QDate(rango.final.anio, rango.final.mes, rango.final.dia));
    poniendo_fechas_ = false;
}

void VentanaEnvio::cancelar() {
    close();
}

void VentanaEnvio::al_repetir() {
    // Idle or between runs, the program is alive: the watchdog hears it at every tick.
    if (notificador_ != nullptr) {
        notificador_->vigilancia();
    }
    if (reingresar_ && !ocupado_) {
        // The unattended start's own sign-in data are still in the fields.
        if (!ejecutar([this] { ingreso_.ingresar(datos_ingreso()); })) {
            return;
        }
        reingresar_ = false;
        ingreso_hecho();
    }
    enviar();
}

DatosIngreso VentanaEnvio::datos_ingreso() const {
    return DatosIngreso{win(servidor_->currentText()), win(usuario_->text()), win(clave_->text()),
                        win(compania_->text())};
}

template <class Accion>
bool VentanaEnvio::ejecutar(Accion&& accion) {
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
        repeticion_->start();
    }
    if (cierre_pendiente_) {
        cierre_pendiente_ = false;
        close();
    }
    return bien;
}

bool VentanaEnvio::event(QEvent* evento) {
    const bool resultado = QWidget::event(evento);
    if (evento->type() == QEvent::WindowActivate) {
        al_activar();
    }
    return resultado;
}

bool VentanaEnvio::eventFilter(QObject* objeto, QEvent* evento) {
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
            al_pulsar(tecla);
            if (enter_como_tab(objeto, tecla)) {
                return true;
            }
            if (saltar_fecha(control, tecla)) {
                return true;
            }
            if (control == agencias_ && !tecla.text().isEmpty() && tecla.text().at(0).isPrint()) {
                agencias_->showPopup();  // drops down on typing
            }
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == compania_) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Leaving compania_ for another control signs in; the window losing activation does not.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && isVisible()) {
            // After the focus has moved, so that the sign-in may move it again.
            QTimer::singleShot(0, this, [this] { al_salir_de_compania(); });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaEnvio::closeEvent(QCloseEvent* evento) {
    if (ocupado_) {
        cierre_pendiente_ = true;
        evento->ignore();
        return;
    }
    // FormClose
    ingreso_.cerrar_sucursales();
    repeticion_->stop();
    evento->accept();
}

void VentanaEnvio::showEvent(QShowEvent* evento) {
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

void VentanaEnvio::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    progreso_->move((width() - progreso_->width()) / 2, (height() - progreso_->height()) / 2);
}

// Ui

void VentanaEnvio::message_box(const std::string& texto) {
    cuadros_.mensaje(texto);
}

void VentanaEnvio::error_box(const std::string& texto) {
    cuadros_.error(texto);
}

void VentanaEnvio::beep() {
    QApplication::beep();
}

void VentanaEnvio::set_status(const std::string& texto) {
    estado_->setText(qt(texto));
}

// Painted at once, at the pace pintura_ allows; only the panel, not the whole window.
void VentanaEnvio::show_progress(const std::string& texto) {
    progreso_->setText(qt(texto));
    progreso_->show();
    progreso_->raise();
    progreso_->repaint();
}

void VentanaEnvio::hide_progress() {
    progreso_->hide();
}

void VentanaEnvio::set_top_caption(const std::string& texto) {
    panel_titulo_->setText(qt(texto));
    panel_titulo_->repaint();
}

void VentanaEnvio::repaint() {
    QWidget::repaint();
}

void VentanaEnvio::process_messages() {
    QCoreApplication::processEvents();
}

std::optional<std::string> VentanaEnvio::open_pdf_dialog() {
    return cuadros_.abrir_pdf();
}

// VistaIngreso

void VentanaEnvio::poner_fechas(const Fecha& hoy) {
    mostrar_fechas(fechas_.ingreso(hoy));
}

void VentanaEnvio::preparar_envio() {
    fecha_inicial_->setFocus();
    boton_enviar_->setEnabled(true);
}

void VentanaEnvio::bloquear_envio() {
    boton_enviar_->setEnabled(false);
}

void VentanaEnvio::poner_agencias(const std::vector<std::string>& nombres) {
    agencias_->clear();
    for (const std::string& nombre : nombres) {
        agencias_->addItem(qt(nombre));
    }
    agencias_->setCurrentIndex(0);
}

// Temporizador

void VentanaEnvio::encender() {
    repeticion_->start();
}

void VentanaEnvio::apagar() {
    repeticion_->stop();
}

}  // namespace fe
