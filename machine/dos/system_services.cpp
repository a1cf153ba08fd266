#include "machine/dos/system_services.h"

#include "machine/dos/dos.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kOemMicrosoft = 0xFF;
constexpr uint8_t kBootDriveC = 3;

}  // namespace

SystemServices::SystemServices(Dos& dos) : dos_(dos) {
  dos.Register(0x30, [this](Regs& regs) { Version(regs); });
  dos.Register(0x33, [this](Regs& regs) { BreakFlag(regs); });
}

// INT 21h AH=30h: DOS version, major in AL and minor in AH; OEM in BH, serial BL:CX.
void SystemServices::Version(Regs& regs) {
  const MachineConfig& config = dos_.Host().Config();
  regs.SetAl(config.dosMajor);
  regs.SetAh(config.dosMinor);
  regs.bx = static_cast<uint16_t>(kOemMicrosoft << 8);
  regs.cx = 0;
}

// INT 21h AH=33h: AL=00h get the Ctrl-Break flag in DL, 01h set it from DL,
// 02h exchange it with DL, 05h boot drive in DL, 06h true version (DOS 5).
void SystemServices::BreakFlag(Regs& regs) {
  const MachineConfig& config = dos_.Host().Config();
  switch (regs.Al()) {
    case 0x00:
      regs.SetDl(breakChecking_ ? 1 : 0);
      return;
    case 0x01:
      breakChecking_ = regs.Dl() != 0;
      return;
    case 0x02: {
      const bool old = breakChecking_;
      breakChecking_ = regs.Dl() != 0;
      regs.SetDl(old ? 1 : 0);
      return;
    }
    case 0x05:
      if (config.dosMajor < 4) break;
      regs.SetDl(kBootDriveC);
      return;
    case 0x06:
      if (config.dosMajor < 5) break;
      regs.SetBl(config.dosMajor);
      regs.SetBh(config.dosMinor);
      regs.dx = 0;
      return;
    default:
      break;
  }
  regs.SetAl(0xFF);
}

}  // namespace txpc::machine
