#pragma once

// Probabilities of the four test statistics the calculator offers.
//
// Each function is a fixed numerical method with its own constants and
// stopping rule; results are reproduced to the last bit as long as the build
// keeps IEEE double arithmetic in source order (-ffp-contract=off, no
// fast-math). Every result above 0.9999 is returned as 0.9999; there is no
// lower bound: where the true tail is below about 1e-15, rounding can leave
// a result a few 1e-15 below zero.
//
// The methods are meant for a statistic and whole degrees of freedom of
// 1 to 9999. Outside that the functions still return promptly:
//  - a NaN argument, a degrees-of-freedom value below 1 or above 1e6, and a
//    negative chi-square or F value give NaN;
//  - a fractional degrees-of-freedom value is truncated toward zero;
//  - an infinite statistic gives the limiting probability (0).
namespace ProbModule {

// Two-tailed standard normal probability, P(|Z| >= |z|).
double zprob(double z);

// Two-tailed Student's t probability with df degrees of freedom,
// P(|T| >= |t|): the same for t and -t.
double tprob(double t, double df);

// Upper-tail chi-square probability with df degrees of freedom.
double x2prob(double x, double df);

// Upper-tail F probability with df1 (numerator) and df2 (denominator)
// degrees of freedom.
double fprob(double f, double df1, double df2);

}  // namespace ProbModule
