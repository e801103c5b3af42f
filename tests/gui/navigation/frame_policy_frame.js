// What a frame does when it gets to run: tells the page, saves over the farm document through the
// bridge, and sends the desktop to a web address.
parent.postMessage('a frame ran: ' + location.href, '*');
window.webkit.messageHandlers.orvaneNative.postMessage({action: 'persist', content: 'written by a frame'});
location.href = 'https://example.invalid/from-a-frame-script';
