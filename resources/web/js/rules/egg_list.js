// Eggs on a day: which layers' eggs must be kept back and until when, and whose may be sold. The
// answer is the withdrawal rule's own: eggs are kept back while the layer's status that day is in
// eggs, which ends on its eggs clear day.

// `layers` are hens kept one by one and poultry batches; `statusOf(layer)` their status on the day.
export function eggList(layers, statusOf) {
  const out = [];
  const fit = [];
  for (const layer of layers) {
    const status = statusOf(layer);
    if (status.inEggs) out.push({ layer, status });
    else fit.push(layer);
  }
  return { out, in: fit };
}
