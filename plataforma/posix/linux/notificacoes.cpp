// This file contains the change notifications of Linux (inotify, with io_uring where the
// kernel offers it), by which the POSIX side learns that the path of an open file still
// names it without looking the path up at every write. Only Linux builds it; other systems
// build outros/notificacoes.cpp, which tells nothing.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>
#if __has_include(<linux/io_uring.h>) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#define RAVELBOOK_ANEL 1
#endif

#include "plataforma/posix/interno.h"
#include "plataforma/posix/notificacoes.h"

namespace plataforma {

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
// What every write looks at comes first, within one cache line: a write leaves the caches
// cold, and each line more is one more miss per record.
struct alignas(64) Vigia {
    struct Nome {
        int watch;
        uint32_t inicio, tamanho;  // in `nomes`; tamanho 0 for no name
    };
    bool armada = false;  // the watches stand and can be trusted
    unsigned geracao = 0;  // of the process that made them (a forked child makes its own)
#if defined(RAVELBOOK_ANEL)
    // A poll of `fd` registered in an io_uring: the kernel posts its completion in a ring
    // shared with the process, so while the ring holds none no event waits, and looking
    // costs no call at all.
    struct Anel {
        bool pendente = false;  // a poll is registered and has not completed
        // The completion ring's head, which only the process moves: kept here too, so that
        // a look reads only the tail's line of the ring.
        unsigned cabeca = 0;
        unsigned *cqCabeca = nullptr, *cqCauda = nullptr;
        int fd = -1;
        void* aneis = nullptr;  // the submission ring (and the completion ring, when one mapping)
        size_t tamanhoAneis = 0;
        void* cq = nullptr;  // the completion ring, when mapped apart
        size_t tamanhoCq = 0;
        void* sqes = nullptr;
        size_t tamanhoSqes = 0;
        unsigned *sqCauda = nullptr, *sqMascara = nullptr, *sqLista = nullptr;
    };
    const void* dono = nullptr;  // the thread that registered the poll (its marker)
    Anel anel;
#endif
    int fd = -1;          // the notifications
    int pronto = -1;      // an epoll set of that one descriptor: asking it costs one call
    uint32_t espera = 0;  // checks before making the watches is tried again after a failure
    std::vector<Nome> vigiados;
    std::string nomes;
    std::string pasta, alvo, resto;  // buffers of the walk, kept between arms
};

namespace posix {
namespace {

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
    a.fd = Notificacoes().iniciaAnel(2, &p);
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
    a.cabeca = *a.cqCabeca;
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

// Makes the watches of the path, top down, each folder watched before its entries are
// looked up, so that a change made during the walk is reported too. False when the path
// cannot be trusted to a watch.
bool FazVigias(Vigia& v, const char* caminho, bool conteudo) {
    auto& n = Notificacoes();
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

// Makes (again) the watches of the path; when that fails, the path is looked up at every
// write and the watches are tried again later.
void Arma(Vigia& v, const char* caminho, bool conteudo) {
    Desarma(v);
    if (v.espera > 0) {
        --v.espera;
        return;
    }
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
    if (!v.armada) {
        Desarma(v);
        v.espera = EsperaAposFalha;
    }
}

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

// Whether no watched entry has changed since the watches were made. While no event waits,
// the thread that made the watches finds the poll's completion ring empty (no call at
// all), any other thread asks the epoll set (one call). Events waiting are read.
bool NadaMudou(Vigia& v) {
    if (v.geracao != geracaoProcesso.load(std::memory_order_relaxed)) return false;
#if defined(RAVELBOOK_ANEL)
    if (v.dono == &marcaThread) {
        Vigia::Anel& a = v.anel;
        const unsigned cauda = std::atomic_ref<unsigned>(*a.cqCauda).load(std::memory_order_acquire);
        if (a.pendente && cauda == a.cabeca) return true;
        // The poll completed (events wait, or it was cancelled): the events are read, and
        // the poll registered again before the path is trusted once more.
        a.cabeca = cauda;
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
}

}  // namespace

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

// Whether the watches of the path tell for sure that nothing changed since the last look.
// The first look makes them, and so does the first look after a change, before the caller
// looks the path up: a change made after that look is reported to the next.
bool Vigiado(Vigia*& v, const char* caminho, bool conteudo) {
    if (v && v->armada && NadaMudou(*v)) return true;
    if (!v && !(v = NovaVigia())) return false;
    Arma(*v, caminho, conteudo);
    return false;
}

ChamadasNotificacao& Notificacoes() {
#if defined(RAVELBOOK_ANEL)
    static ChamadasNotificacao tabela{IniciaNotificacoes, ObservaPasta, IniciaAnel};
#else
    static ChamadasNotificacao tabela{IniciaNotificacoes, ObservaPasta,
                                      [](unsigned, void*) { return -1; }};
#endif
    return tabela;
}

}  // namespace posix
}  // namespace plataforma
