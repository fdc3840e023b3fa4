#pragma once
// The Helmholtz energy a fluid's solvers work with: a pure fluid's own equation (or a pseudo-pure
// blend's), or a blend's mixture model at its fixed overall composition. Either is a function of
// (delta, tau) with its reducing state; the solvers see no difference.

#include <memory>

#include "helmholtz.hpp"
#include "mixture.hpp"

namespace kelvra::fluids {

class Eos {
public:
    explicit Eos(const FluidData& data) : pure_(data) {}
    Eos(const FluidData& data, std::shared_ptr<const MixtureModel> mixture)
        : pure_(data), mixture_(std::move(mixture)) {}

    // Factors that depend on tau only, computed once per temperature.
    struct Cache {
        double tau = 0;
        double second_virial = 0;  // lim delta->0 of alphar_delta
        HelmholtzModel::TauCache pure;
        // a blend's (several components' worth: kept off the stack of the pure fluids' solvers)
        std::unique_ptr<MixtureModel::Prepared> mixture;
    };

    void prepare(double tau, Cache& c) const {
        c.tau = tau;
        if (mixture_) {
            if (!c.mixture) c.mixture.reset(new MixtureModel::Prepared);  // no zeroing of its 10 kB
            mixture_->prepare(tau, *c.mixture);
            c.second_virial = c.mixture->second_virial;
        } else {
            pure_.prepare(tau, c.pure);
            c.second_virial = c.pure.second_virial;
        }
    }
    ResidualDerivs residual(double delta, const Cache& c) const {
        return mixture_ ? mixture_->residual_parts(delta, *c.mixture) : pure_.residual(delta, c.pure);
    }
    void residual_pressure(double delta, const Cache& c, double& d, double& dd) const {
        if (mixture_) mixture_->residual_pressure(delta, *c.mixture, d, dd);
        else pure_.residual_pressure(delta, c.pure, d, dd);
    }
    // The ideal part without ln delta.
    IdealDerivs ideal(double tau) const { return mixture_ ? mixture_->ideal_reduced(tau) : pure_.ideal(tau); }

    const MixtureModel* mixture() const { return mixture_.get(); }

private:
    HelmholtzModel pure_;  // empty for a blend
    std::shared_ptr<const MixtureModel> mixture_;
};

}  // namespace kelvra::fluids
