// A worker of the page's own that tries to reach the address it is given, and a file of the application.
self.onmessage = async ({ data: origin }) => {
  const tried = {};
  try { await fetch(`${origin}/fetch`); tried.fetch = 'fetched'; } catch { tried.fetch = 'refused'; }
  try { await import(`${origin}/module.js`); tried.import = 'imported'; } catch { tried.import = 'refused'; }
  try { await fetch('../rules/nothing-here.js'); tried.own = 'reached'; } catch { tried.own = 'refused'; }
  self.postMessage(tried);
};
