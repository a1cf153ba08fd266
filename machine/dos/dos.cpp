#include "machine/dos/dos.h"

#include "machine/machine.h"

namespace txpc {

Dos::Dos(Machine& machine) : machine_(machine) {
  int21_ = machine_.Vectors().Install([this](Regs& regs) { Dispatch(regs); });
  machine_.Vectors().SetVector(0x21, int21_.Address());
}

void Dos::Register(uint8_t function, Service service) { services_[function] = std::move(service); }

void Dos::Dispatch(Regs& regs) {
  const Service& service = services_[regs.Ah()];
  if (!service) {
    // Unknown functions: AL 0, as DOS 5 answers them.
    regs.SetAl(0);
    return;
  }
  service(regs);
}

}  // namespace txpc
