// This file contains the POSIX side of the platform seam (Linux and other Unix systems).
#include "plataforma/plataforma.h"
#include "plataforma/Reescrita.h"
#include "plataforma/posix/notificacoes.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <ctime>
#include <mutex>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>
#if defined(__linux__)
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#if __has_include(<linux/io_uring.h>) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <atomic>
#include <cstring>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#define RAVELBOOK_ANEL 1
#endif
#endif
#if __has_include(<sys/sysmacros.h>)
#include <sys/sysmacros.h>  // makedev, major and minor on Linux
#endif

namespace plataforma {

const char SeparadorCaminho = '/';

namespace {
std::recursive_mutex trava;  // constant-initialised: usable before any constructor runs
}
void Tranca() { trava.lock(); }
void Destranca() { trava.unlock(); }

namespace {

bool DiretorioExiste(const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && S_ISDIR(st.st_mode);
}

bool ArquivoExiste(const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool EntradaExiste(const char* caminho) {
    struct stat st;
    return ::lstat(caminho, &st) == 0;
}

bool ApagaArquivo(const char* caminho) {
    ::unlink(caminho);
    struct stat st;
    return ::lstat(caminho, &st) != 0 && errno == ENOENT;
}


// A device number the same way whichever call reported it.
uint64_t Dispositivo(unsigned maior, unsigned menor) {
    return static_cast<uint64_t>(makedev(maior, menor));
}
uint64_t Dispositivo(dev_t d) { return Dispositivo(major(d), minor(d)); }

// Whether the path still names the file of the open handle. Only the type and the file's
// identity are asked for: on Linux, reading a file's times makes the next write to it
// stamp them anew, at the cost of an inode update for every line, so the times are left
// out when the system can leave them out (statx); elsewhere stat is asked.
bool NomeiaAberto(const ArquivoSaida& saida, const char* caminho) {
#if defined(STATX_INO) && defined(AT_FDCWD)
    static bool semStatx = false;  // the system refuses statx: ask stat from then on
    if (!semStatx) {
        struct statx sx;
        if (::statx(AT_FDCWD, caminho, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO, &sx) == 0) {
            if ((sx.stx_mask & (STATX_TYPE | STATX_INO)) == (STATX_TYPE | STATX_INO))
                return S_ISREG(sx.stx_mode) &&
                       Dispositivo(sx.stx_dev_major, sx.stx_dev_minor) == saida.dispositivo &&
                       sx.stx_ino == saida.no;
        } else if (errno == ENOSYS || errno == EPERM) {
            semStatx = true;
        } else {
            return false;
        }
    }
#endif
    struct stat st;
    return ::stat(caminho, &st) == 0 && S_ISREG(st.st_mode) &&
           Dispositivo(st.st_dev) == saida.dispositivo &&
           static_cast<uint64_t>(st.st_ino) == saida.no;
}

}  // namespace

// ---- Change notifications ---------------------------------------------------------------------
//
// Whether the path of an open file still names it is learnt without a look at the path while
// nothing has changed: the folders the path goes through are watched (Linux: inotify), and
// the path is looked up again only after a watch reported a change. The kernel queues the
// event within the host's own call that changes a name, so a host that deletes, renames or
// replaces a file and then calls the library finds the event waiting.
//
// What is watched is what looking up the path goes through: each folder from the root down
// reports its own move or removal (a folder that holds other entries can only be moved,
// never removed or replaced); a link on the path is watched by its name in its folder (a
// link can be replaced) and followed to the folders it leads to; the last folder reports
// the file's own name deleted, created or renamed. These events cover every way the path
// can come to name another file, but for one: a file system mounted over a folder of the
// path sends no event. Paths that a watch cannot be trusted for are looked
// up before every write as before: a relative path (the host may change the current folder
// at any time), a network or user-space file system (changes made by other machines or by
// the server are not reported), and any failure to make the watches (no descriptor, no
// watches left); an event queue that overflowed counts as a change.
struct Vigia {
    struct Nome {
        int watch;
        uint32_t inicio, tamanho;  // in `nomes`; tamanho 0 for no name
    };
    int fd = -1;          // the notifications
    int pronto = -1;      // an epoll set of that one descriptor: asking it costs one call
    bool armada = false;  // the watches stand and can be trusted
    uint32_t espera = 0;  // checks before making the watches is tried again after a failure
    unsigned geracao = 0;  // of the process that made them (a forked child makes its own)
    std::vector<Nome> vigiados;
    std::string nomes;
    std::string pasta, alvo, resto;  // buffers of the walk, kept between arms
#if defined(RAVELBOOK_ANEL)
    // A poll of `fd` registered in an io_uring: the kernel posts its completion in a ring
    // shared with the process, so while the ring holds none no event waits, and looking
    // costs no call at all.
    struct Anel {
        int fd = -1;
        void* aneis = nullptr;  // the submission ring (and the completion ring, when one mapping)
        size_t tamanhoAneis = 0;
        void* cq = nullptr;  // the completion ring, when mapped apart
        size_t tamanhoCq = 0;
        void* sqes = nullptr;
        size_t tamanhoSqes = 0;
        unsigned *sqCauda = nullptr, *sqMascara = nullptr, *sqLista = nullptr;
        unsigned *cqCabeca = nullptr, *cqCauda = nullptr;
        bool pendente = false;  // a poll is registered and has not completed
    } anel;
    const void* dono = nullptr;  // the thread that registered the poll (its marker)
#endif
};

namespace {

#if defined(__linux__)
// A folder on the path that holds other entries cannot be removed or replaced, only moved:
// it reports that itself. Names are watched where they can change under the path: in the
// folder holding a link of the path (the link can be replaced) and in the output folder
// (the file's own name). The names of other folders on the path are not watched, so that
// the host's or anyone's files coming and going in "/tmp" wake nothing.
constexpr uint32_t EventosSi = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_MASK_ADD;
constexpr uint32_t EventosNomes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR |
                                  IN_MASK_ADD;
// In a reference file's folder, its content's changes too. Never in an output file's folder,
// nor its files' attributes: a folder watched for events of its files makes the kernel look
// at the watch at every write of any file in it, the library's own lines included.
constexpr uint32_t EventosConteudo = IN_MODIFY | IN_CLOSE_WRITE;

int IniciaNotificacoes() { return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }
int ObservaPasta(int fd, const char* pasta, uint32_t eventos) {
    return ::inotify_add_watch(fd, pasta, eventos);
}

// File systems whose changes may come from elsewhere than this kernel's calls: network
// file systems, cluster file systems and those run by a program in user space.
bool SistemaConfiavel(const char* pasta) {
    struct statfs sf;
    if (::statfs(pasta, &sf) != 0) return false;
    switch (static_cast<unsigned long>(sf.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x65735546:  // FUSE
        case 0x01021997:  // 9P
        case 0x00C36400:  // Ceph
        case 0x6B414653:  // AFS
        case 0x5346414F:  // OpenAFS
        case 0x73757245:  // Coda
        case 0x564C:      // NCP
        case 0x7461636F:  // OCFS2
        case 0x01161970:  // GFS2
        case 0x47504653:  // GPFS
        case 0x0BD00BD0:  // Lustre
            return false;
        default:
            return true;
    }
}
#else
int IniciaNotificacoes() { return -1; }
int ObservaPasta(int, const char*, uint32_t) { return -1; }
#endif

// Watches released with their file are kept for the next one, so that a new run makes its
// watches without the heap once the first run has.
Vigia* livres[4];
size_t nLivres = 0;

void FechaAnel(Vigia& v);

void Desarma(Vigia& v) {
    FechaAnel(v);
    if (v.fd >= 0) ::close(v.fd);
    if (v.pronto >= 0) ::close(v.pronto);
    v.fd = v.pronto = -1;
    v.armada = false;
    v.vigiados.clear();
    v.nomes.clear();
}

void Solta(Vigia*& v) {
    if (!v) return;
    Desarma(*v);
    v->espera = 0;
    if (nLivres < std::size(livres))
        livres[nLivres++] = v;
    else
        delete v;
    v = nullptr;
}

Vigia* NovaVigia() {
    if (nLivres > 0) return livres[--nLivres];
    return new (std::nothrow) Vigia;
}

// The process generation: a forked child counts one more, so that it makes watches of its
// own instead of reading the events of its parent's descriptors.
std::atomic<unsigned> geracaoProcesso{0};
void NovoProcesso() { geracaoProcesso.fetch_add(1, std::memory_order_relaxed); }

#if defined(RAVELBOOK_ANEL)
// The poll's completion is posted by kernel work that runs in the thread that registered
// it, when that thread next leaves the kernel: within any system call of its own, so a
// change made by this thread, or by anyone this thread learnt of through a system call (a
// wait, a read of a pipe, the join of a thread), is in the ring when this thread looks.
// The ring is looked at only from that thread, and made only while the process runs that
// one thread; any other thread asks the epoll set.
thread_local char marcaThread;
bool semAnel = false;  // the kernel refused io_uring: it is not asked again

int IniciaAnel(unsigned entradas, void* parametros) {
    return static_cast<int>(::syscall(__NR_io_uring_setup, entradas, parametros));
}

// Whether the process runs one thread only (field 20 of /proc/self/stat).
bool UmaThread() {
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char b[1024];
    const ssize_t n = ::read(fd, b, sizeof b - 1);
    ::close(fd);
    if (n <= 0) return false;
    b[n] = '\0';
    const char* p = std::strrchr(b, ')');  // the program's name may hold anything
    if (!p) return false;
    for (int campo = 2; *++p;)
        if (*p == ' ' && ++campo == 20) return std::strtol(p + 1, nullptr, 10) == 1;
    return false;
}

// Registers a poll of the notifications' descriptor (one call, after every completion).
bool SubmetePoll(Vigia& v) {
    Vigia::Anel& a = v.anel;
    const unsigned cauda = *a.sqCauda;
    const unsigned i = cauda & *a.sqMascara;
    io_uring_sqe& e = static_cast<io_uring_sqe*>(a.sqes)[i];
    std::memset(&e, 0, sizeof e);
    e.opcode = IORING_OP_POLL_ADD;
    e.fd = v.fd;
    e.poll32_events = POLLIN;
    a.sqLista[i] = i;
    std::atomic_ref<unsigned>(*a.sqCauda).store(cauda + 1, std::memory_order_release);
    long r;
    while ((r = ::syscall(__NR_io_uring_enter, a.fd, 1, 0, 0, nullptr, 0)) < 0 && errno == EINTR) {
    }
    a.pendente = r == 1;
    return a.pendente;
}

void* Mapeia(int fd, size_t tamanho, off_t parte) {
    void* p = ::mmap(nullptr, tamanho, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, parte);
    return p == MAP_FAILED ? nullptr : p;
}

bool AbreAnel(Vigia& v) {
    Vigia::Anel& a = v.anel;
    io_uring_params p{};
    a.fd = posix::Notificacoes().iniciaAnel(2, &p);
    if (a.fd < 0) {
        semAnel = errno == ENOSYS || errno == EPERM || errno == EACCES;
        return false;
    }
    size_t sq = p.sq_off.array + p.sq_entries * sizeof(unsigned);
    size_t cq = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
    const bool unico = p.features & IORING_FEAT_SINGLE_MMAP;
    if (unico) sq = cq = std::max(sq, cq);
    if (!(a.aneis = Mapeia(a.fd, sq, IORING_OFF_SQ_RING))) return false;
    a.tamanhoAneis = sq;
    if (!unico) {
        if (!(a.cq = Mapeia(a.fd, cq, IORING_OFF_CQ_RING))) return false;
        a.tamanhoCq = cq;
    }
    a.tamanhoSqes = p.sq_entries * sizeof(io_uring_sqe);
    if (!(a.sqes = Mapeia(a.fd, a.tamanhoSqes, IORING_OFF_SQES))) return false;
    char* s = static_cast<char*>(a.aneis);
    char* c = static_cast<char*>(unico ? a.aneis : a.cq);
    a.sqCauda = reinterpret_cast<unsigned*>(s + p.sq_off.tail);
    a.sqMascara = reinterpret_cast<unsigned*>(s + p.sq_off.ring_mask);
    a.sqLista = reinterpret_cast<unsigned*>(s + p.sq_off.array);
    a.cqCabeca = reinterpret_cast<unsigned*>(c + p.cq_off.head);
    a.cqCauda = reinterpret_cast<unsigned*>(c + p.cq_off.tail);
    return SubmetePoll(v);
}

void FechaAnel(Vigia& v) {
    Vigia::Anel& a = v.anel;
    if (a.sqes) ::munmap(a.sqes, a.tamanhoSqes);
    if (a.cq) ::munmap(a.cq, a.tamanhoCq);
    if (a.aneis) ::munmap(a.aneis, a.tamanhoAneis);
    if (a.fd >= 0) ::close(a.fd);  // takes the registered poll with it
    a = Vigia::Anel{};
    v.dono = nullptr;
}
#else
void FechaAnel(Vigia&) {}
#endif

// A failure to make the watches is tried again after this many checks of the path.
constexpr uint32_t EsperaAposFalha = 1024;

#if defined(__linux__)
// Makes the watches of the path, top down, each folder watched before its entries are
// looked up, so that a change made during the walk is reported too. False when the path
// cannot be trusted to a watch.
bool FazVigias(Vigia& v, const char* caminho, bool conteudo) {
    auto& n = posix::Notificacoes();
    if (caminho[0] != '/') return false;
    v.fd = n.inicia();
    if (v.fd < 0) return false;
    // Whether the descriptor holds events is asked of an epoll set, the cheapest call that
    // tells: the kernel marks the set ready within the call that queues the event.
    v.pronto = ::epoll_create1(EPOLL_CLOEXEC);
    struct epoll_event quer{};
    quer.events = EPOLLIN;
    if (v.pronto < 0 || ::epoll_ctl(v.pronto, EPOLL_CTL_ADD, v.fd, &quer) != 0) return false;
    // The folder `v.pasta`, watched for `eventos`; its watch in `watch`.
    int watch = -1;
    auto observa = [&](uint32_t eventos) {
        watch = n.observa(v.fd, v.pasta.c_str(), eventos);
        return watch >= 0 && SistemaConfiavel(v.pasta.c_str());
    };
    auto guarda = [&](std::string_view nome) {
        v.vigiados.push_back({watch, static_cast<uint32_t>(v.nomes.size()),
                              static_cast<uint32_t>(nome.size())});
        v.nomes.append(nome);
    };
    v.pasta.assign(1, '/');
    v.resto.assign(caminho + 1);
    if (!observa(EventosSi)) return false;
    guarda({});
    int ligacoes = 0;
    for (;;) {
        const size_t inicio = v.resto.find_first_not_of('/');
        if (inicio == std::string::npos) return false;  // no file name at the end
        const size_t fim = v.resto.find('/', inicio);
        const std::string_view nome = std::string_view(v.resto).substr(inicio, fim - inicio);
        if (fim == std::string::npos) {  // the file itself, in the folder reached
            if (nome == "." || nome == "..") return false;
            if (!observa(EventosSi | EventosNomes | (conteudo ? EventosConteudo : 0)))
                return false;
            guarda(nome);
            return true;
        }
        if (nome == "." || nome == "..") {
            // The folder reached has no link in its path: its parent is the path cut.
            if (nome == ".." && v.pasta.size() > 1) v.pasta.resize(std::max<size_t>(v.pasta.rfind('/'), 1));
            v.resto.erase(0, fim);
            if (!observa(EventosSi | IN_DONT_FOLLOW)) return false;
            continue;
        }
        const size_t antes = v.pasta.size();
        if (antes > 1) v.pasta += '/';
        v.pasta.append(nome);
        struct stat st;
        if (::lstat(v.pasta.c_str(), &st) != 0) return false;
        if (S_ISLNK(st.st_mode)) {
            // The link's own name is watched in its folder before the link is read.
            if (++ligacoes > 40) return false;
            v.pasta.resize(antes);
            if (!observa(EventosSi | EventosNomes | IN_DONT_FOLLOW)) return false;
            guarda(nome);
            v.pasta += '/';
            v.pasta.append(nome);
            v.alvo.resize(PATH_MAX);
            const ssize_t r = ::readlink(v.pasta.c_str(), v.alvo.data(), v.alvo.size());
            if (r <= 0 || static_cast<size_t>(r) >= v.alvo.size()) return false;
            v.alvo.resize(static_cast<size_t>(r));
            v.resto.erase(0, fim);
            v.resto.insert(0, 1, '/');
            v.resto.insert(0, v.alvo);
            v.pasta.resize(v.alvo[0] == '/' ? 1 : antes);  // where the link is read from
            if (!observa(EventosSi | IN_DONT_FOLLOW)) return false;
            continue;
        }
        v.resto.erase(0, fim);
        // A folder that became a link since it was looked at is refused, not followed.
        if (!S_ISDIR(st.st_mode) || !observa(EventosSi | IN_DONT_FOLLOW)) return false;
        guarda({});
    }
}
#endif

// Makes (again) the watches of the path; when that fails, the path is looked up at every
// write and the watches are tried again later.
void Arma(Vigia& v, const char* caminho, bool conteudo) {
    Desarma(v);
    if (v.espera > 0) {
        --v.espera;
        return;
    }
#if defined(__linux__)
    static const bool registrado = ::pthread_atfork(nullptr, nullptr, NovoProcesso) == 0;
    v.armada = registrado && FazVigias(v, caminho, conteudo);
    v.geracao = geracaoProcesso.load(std::memory_order_relaxed);
#if defined(RAVELBOOK_ANEL)
    if (v.armada && !semAnel && UmaThread()) {
        if (AbreAnel(v))
            v.dono = &marcaThread;
        else
            FechaAnel(v);
    }
#endif
#else
    (void)caminho;
    (void)conteudo;
#endif
    if (!v.armada) {
        Desarma(v);
        v.espera = EsperaAposFalha;
    }
}

#if defined(__linux__)
// Reads the events that wait: an event of another name of a watched folder is of no
// concern; an overflowed queue, a watch gone or more events than a full queue holds count
// as a change.
bool SoEventosAlheios(Vigia& v) {
    alignas(struct inotify_event) char bloco[16384];
    for (int leituras = 0; leituras < 64; ++leituras) {
        const ssize_t n = ::read(v.fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN;
        if (n == 0) return false;
        for (ssize_t p = 0; p < n;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(bloco + p);
            p += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) return false;
            const std::string_view nome = e->len ? std::string_view(e->name) : std::string_view();
            for (const Vigia::Nome& w : v.vigiados)
                if (w.watch == e->wd &&
                    (nome.empty() || std::string_view(v.nomes).substr(w.inicio, w.tamanho) == nome))
                    return false;
        }
    }
    return false;
}
#endif

// Whether no watched entry has changed since the watches were made. While no event waits,
// the thread that made the watches finds the poll's completion ring empty (no call at
// all), any other thread asks the epoll set (one call). Events waiting are read.
bool NadaMudou(Vigia& v) {
#if defined(__linux__)
    if (v.geracao != geracaoProcesso.load(std::memory_order_relaxed)) return false;
#if defined(RAVELBOOK_ANEL)
    if (v.dono == &marcaThread) {
        Vigia::Anel& a = v.anel;
        const unsigned cauda = std::atomic_ref<unsigned>(*a.cqCauda).load(std::memory_order_acquire);
        if (a.pendente && cauda == *a.cqCabeca) return true;
        // The poll completed (events wait, or it was cancelled): the events are read, and
        // the poll registered again before the path is trusted once more.
        std::atomic_ref<unsigned>(*a.cqCabeca).store(cauda, std::memory_order_release);
        a.pendente = false;
        return SoEventosAlheios(v) && SubmetePoll(v);
    }
#endif
    struct epoll_event pronto;
    int r;
    while ((r = ::epoll_wait(v.pronto, &pronto, 1, 0)) < 0 && errno == EINTR) {
    }
    if (r == 0) return true;
    return r > 0 && SoEventosAlheios(v);
#else
    (void)v;
    return false;
#endif
}

// Whether the watches of the path tell for sure that nothing changed since the last look.
// The first look makes them, and so does the first look after a change, before the caller
// looks the path up: a change made after that look is reported to the next.
bool Vigiado(Vigia*& v, const char* caminho, bool conteudo) {
    if (v && v->armada && NadaMudou(*v)) return true;
    if (!v && !(v = NovaVigia())) return false;
    Arma(*v, caminho, conteudo);
    return false;
}

void FechaArquivo(ArquivoSaida& saida) {
    if (saida.handle >= 0) ::close(static_cast<int>(saida.handle));
    saida.handle = -1;
    saida.dispositivo = saida.no = 0;
}

void Fecha(ArquivoSaida& saida) {
    FechaArquivo(saida);
    Solta(saida.vigia);
    saida = ArquivoSaida{};
}

// The open handle is reused only while the path still names the file it refers to; a
// file that the host deleted, renamed or replaced is opened again (and created anew).
bool Prepara(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle >= 0) {
        if (Vigiado(saida.vigia, caminho, false) || NomeiaAberto(saida, caminho)) return true;
        FechaArquivo(saida);
    }
    // A link planted at the path would carry the book out of the folder the host named.
    int fd = ::open(caminho, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    saida.handle = fd;
    saida.dispositivo = Dispositivo(st.st_dev);
    saida.no = static_cast<uint64_t>(st.st_ino);
    return true;
}

// A reference file is examined again only when its watches report a change.
bool Inalterado(ArquivoSaida& arquivo, const char* caminho) {
    return Vigiado(arquivo.vigia, caminho, true);
}

bool Acrescenta(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n) {
    if (!Prepara(saida, caminho)) return false;
    int fd = static_cast<int>(saida.handle);
    size_t feito = 0;
    while (feito < n) {
        ssize_t r = ::write(fd, dados + feito, n - feito);
        if (r > 0) {
            feito += static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            // A line is in the file whole or not at all: cut off what went out.
            struct stat st;
            if (feito > 0 && ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= feito)
                (void)::ftruncate(fd, st.st_size - static_cast<off_t>(feito));
            Fecha(saida);
            return false;
        }
    }
    return true;
}

// A sync that the file system cannot do (EINVAL: it offers none) leaves nothing to do.
bool Sincroniza(int fd, bool pasta) {
    for (;;) {
        if ((pasta ? ::fsync(fd) : ::fdatasync(fd)) == 0) return true;
        if (errno != EINTR) return errno == EINVAL;
    }
}

// The file's data (fdatasync also writes the size that reaching the data needs), then its
// folder: a file created during the run is reachable after a crash only once the folder's
// entry for it is on disk too. A folder that is gone took the file with it: the host removed
// the book, nothing is left to keep.
bool Duravel(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle < 0) return true;
    if (!Sincroniza(static_cast<int>(saida.handle), false)) return false;
    std::string_view c(caminho);
    const size_t barra = c.rfind('/');
    const std::string pasta = barra == std::string_view::npos ? std::string(".")
                              : barra == 0                    ? std::string("/")
                                                              : std::string(c.substr(0, barra));
    int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool ok = Sincroniza(fd, true);
    ::close(fd);
    return ok;
}

bool LeArquivo(const char* caminho, std::string& conteudo) {
    conteudo.clear();
    int fd = ::open(caminho, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char bloco[65536];
    for (;;) {
        ssize_t r = ::read(fd, bloco, sizeof bloco);
        if (r > 0) {
            conteudo.append(bloco, static_cast<size_t>(r));
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            ::close(fd);
            return r == 0;
        }
    }
}

bool Versao(const char* caminho, VersaoArquivo& v) {
    struct stat st;
    if (::stat(caminho, &st) != 0) return false;
    v.dispositivo = static_cast<uint64_t>(st.st_dev);
    v.no = static_cast<uint64_t>(st.st_ino);
    v.tamanho = static_cast<uint64_t>(st.st_size);
    v.modificacao = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Without a desktop the message box is standard error; a host may install its own handler.
void Mensagem(const char* texto) {
    std::fputs(texto, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Brazilian settings: day/month/year with "/", decimal comma, thousands dot.
Regional RegionalBrasil() { return Regional{}; }

int AnoAtual() {
    std::time_t agora = std::time(nullptr);
    std::tm partes{};
    ::localtime_r(&agora, &partes);
    return partes.tm_year + 1900;
}

void* AlocaTexto(size_t bytes) { return std::malloc(bytes); }
void LiberaTexto(void* bloco) { std::free(bloco); }

// ---- Filling in lines written earlier ------------------------------------------------

// The file that `saida` holds, opened again for reading through the path; -1 with `outro`
// set when the path names another file or none, -1 alone when it cannot be opened.
int AbreMesmo(const ArquivoSaida& saida, const char* caminho, bool& outro) {
    outro = true;
    if (saida.handle < 0) return -1;
    int fd = ::open(caminho, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        outro = errno == ENOENT || errno == ELOOP || errno == ENOTDIR;
        return -1;
    }
    struct stat st;
    outro = false;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode) || Dispositivo(st.st_dev) != saida.dispositivo ||
        static_cast<uint64_t>(st.st_ino) != saida.no) {
        ::close(fd);
        outro = true;
        return -1;
    }
    return fd;
}

// Reads up to n bytes at `inicio`: the count read, 0 at the end of the file, -1 on failure.
ssize_t LeEm(int fd, char* destino, size_t n, uint64_t inicio) {
    for (;;) {
        ssize_t k = ::pread(fd, destino, n, static_cast<off_t>(inicio));
        if (k >= 0 || errno != EINTR) return k;
    }
}

bool EscreveTudo(int fd, const char* dados, size_t n) {
    while (n > 0) {
        ssize_t k = ::write(fd, dados, n);
        if (k > 0) {
            dados += k;
            n -= static_cast<size_t>(k);
        } else if (k < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

Leitura LeAberto(const ArquivoSaida& saida, const char* caminho, uint64_t inicio, size_t n,
                 std::string& destino) {
    bool outro;
    int fd = AbreMesmo(saida, caminho, outro);
    if (fd < 0) return outro ? Leitura::OutroArquivo : Leitura::Falha;
    destino.resize(n);
    size_t lidos = 0;
    Leitura r = Leitura::Lida;
    while (lidos < n) {
        ssize_t k = LeEm(fd, destino.data() + lidos, n - lidos, inicio + lidos);
        if (k <= 0) {
            r = k == 0 ? Leitura::OutroArquivo : Leitura::Falha;
            break;
        }
        lidos += static_cast<size_t>(k);
    }
    ::close(fd);
    return r;
}

// A new file beside the path that no other holds: the path followed by ".novo", or by
// ".novo1", ".novo2"... when that name is taken.
int CriaNovo(const char* caminho, std::string& nome) {
    for (int i = 0; i < 100; ++i) {
        nome = std::string(caminho) + ".novo" + (i ? std::to_string(i) : std::string());
        int fd = ::open(nome.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool Copia(int origem, int novo, std::span<const Insercao> insercoes, std::string_view fim) {
    char bloco[65536];
    return CopiaComInsercoes(
        [&](char* destino, size_t n, uint64_t inicio) -> int64_t { return LeEm(origem, destino, n, inicio); },
        [&](const char* dados, size_t n) { return EscreveTudo(novo, dados, n); }, bloco, insercoes,
        fim);
}

// The new file is whole on disk before it takes the name, so that the name leads to a
// complete book, the old or the new one, whatever happens.
bool Substitui(ArquivoSaida& saida, const char* caminho, std::span<const Insercao> insercoes,
               std::string_view fim) {
    bool outro;
    int origem = AbreMesmo(saida, caminho, outro);
    if (origem < 0) return false;
    std::string nome;
    int novo = CriaNovo(caminho, nome);
    if (novo < 0) {
        ::close(origem);
        return false;
    }
    bool ok = Copia(origem, novo, insercoes, fim) && Sincroniza(novo, false);
    ::close(origem);
    if (::close(novo) != 0) ok = false;
    if (ok && ::rename(nome.c_str(), caminho) != 0) ok = false;
    if (!ok) {
        ::unlink(nome.c_str());
        return false;
    }
    // The writer goes on with the new file; should it not open now, the next write opens
    // the path again.
    Fecha(saida);
    (void)Prepara(saida, caminho);
    return true;
}

}  // namespace

posix::ChamadasNotificacao& posix::Notificacoes() {
#if defined(RAVELBOOK_ANEL)
    static ChamadasNotificacao tabela{IniciaNotificacoes, ObservaPasta, IniciaAnel};
#else
    static ChamadasNotificacao tabela{IniciaNotificacoes, ObservaPasta,
                                      [](unsigned, void*) { return -1; }};
#endif
    return tabela;
}

Operacoes& Sistema() {
    static Operacoes tabela{DiretorioExiste, ArquivoExiste, EntradaExiste, ApagaArquivo, Acrescenta,
                            Fecha,           Duravel,       LeArquivo,     Versao,       Inalterado,
                            Mensagem,        RegionalBrasil, AnoAtual,     AlocaTexto,   LiberaTexto,
                            LeAberto,        Substitui};
    return tabela;
}

}  // namespace plataforma
